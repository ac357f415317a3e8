// tinygltf's code, compiled once for the engine's model reader and the asset generator (both
// link this library, so one program may hold both). No image or file-system parts: models come
// from memory and carry no pictures.
#define TINYGLTF_IMPLEMENTATION
#include "engine/assets/tinygltf_config.h"
