#include "data/config/dev.h"

namespace mg::dev {
namespace {
// A static initial value: already true when the first module logs.
bool _isDev = true;
}  // namespace

void OnSetDev(bool isDev) { _isDev = isDev; }
bool IsDev() { return _isDev; }

}  // namespace mg::dev
