// The package name that both schema readers derive from the output directory.
#include <algorithm>

#include "data/view/generate/gosafe.h"
#include "data/view/model/model.h"
#include "shared/tools/tools.h"

namespace mg::model {
namespace {

std::string lastSlashPiece(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string PackageNameFromOutDir(const std::string& outDir) {
  std::string dir = outDir;
  std::replace(dir.begin(), dir.end(), '\\', '/');
  if (!dir.empty() && dir.back() == '/') dir.pop_back();  // one only: "a//" keeps a "/"
  std::string piece = lastSlashPiece(dir);
  if (piece.empty() || piece == ".") {
    // The directory names no package of its own: use the working directory's.
    piece = lastSlashPiece(tools::GetModelPath());
  }
  // A folder name is often no Go identifier ("my-models", "model.v2", "2024"):
  // the package clause then takes the identifier made of it.
  return generate::GoPackageName(piece);
}

}  // namespace mg::model
