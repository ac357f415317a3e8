/*
 * Keeps the list of report section writers, which grows by registration and is read back when the
 * report is built.
 */
#include "engine/app/ReportExtensions.h"

namespace engine {

namespace {
std::vector<ReportExtension>& extensions() {
  // Built on first use, so a static initialiser in another source file can register before this
  // file's own statics exist.
  static std::vector<ReportExtension> v;
  return v;
}
}  // namespace

bool AddReportExtension(ReportExtension ext) {
  extensions().push_back(std::move(ext));
  return true;
}

const std::vector<ReportExtension>& ReportExtensions() { return extensions(); }

}  // namespace engine
