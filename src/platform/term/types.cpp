/*
 * Gives each error code a default message, which the one-argument Error constructor takes as its
 * message.
 */
#include "platform/term/types.h"

namespace mg::term {

namespace {

// Every enumerator has a case. The return after the switch covers a value outside them, made by a
// cast.
const char* DefaultMessage(ErrorCode code) {
  switch (code) {
    case ErrorCode::None: return "";
    case ErrorCode::Quit: return "quit";
    case ErrorCode::NewView: return "new view";
    case ErrorCode::UnknownView: return "unknown view";
    case ErrorCode::InvalidDimensions: return "invalid dimensions";
    case ErrorCode::InvalidName: return "invalid view name";
    case ErrorCode::InvalidPoint: return "invalid point";
    case ErrorCode::InvalidKey: return "invalid key";
    case ErrorCode::InputClosed: return "input closed";
    case ErrorCode::Failed: return "failed";
  }
  return "failed";
}

}  // namespace

// Error(ErrorCode::None) gets an empty message and still tests false.
Error::Error(ErrorCode code) : code_(code), message_(DefaultMessage(code)) {}

}  // namespace mg::term
