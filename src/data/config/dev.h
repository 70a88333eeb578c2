#pragma once
// The development flag: true from process start, set once from the loaded
// configuration. Debug lines and the MySQL statement trace follow it.
namespace mg::dev {

void OnSetDev(bool isDev);
bool IsDev();

}  // namespace mg::dev
