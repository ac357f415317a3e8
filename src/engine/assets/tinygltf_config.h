#pragma once
// tinygltf as the engine and the asset generator use it: models in memory, no pictures inside.
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <fstream>  // the header uses it even without its file-system part
#include <tiny_gltf.h>
