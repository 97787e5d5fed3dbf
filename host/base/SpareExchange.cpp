// An exchange of two entries in three moves through a spare name, and the undo of one cut short.
#include "host/base/OpenFolder.h"

ErrorOr<void> ExchangeThroughSpare(const OpenFolder& one, const std::string& oneName, const OpenFolder& other,
                                   const std::string& otherName, const OpenFolder& spare,
                                   const std::string& spareName) {
  TRY(MoveWithoutReplacing(one, oneName, spare, spareName));
  if (const ErrorOr<void> second = MoveWithoutReplacing(other, otherName, one, oneName); !second) {
    static_cast<void>(MoveWithoutReplacing(spare, spareName, one, oneName));
    return second;
  }
  if (const ErrorOr<void> third = MoveWithoutReplacing(spare, spareName, other, otherName); !third) {
    static_cast<void>(MoveWithoutReplacing(one, oneName, other, otherName));
    static_cast<void>(MoveWithoutReplacing(spare, spareName, one, oneName));
    return third;
  }
  return {};
}

ErrorOr<void> UndoCutShortExchange(const OpenFolder& one, const std::string& oneName, const OpenFolder& other,
                                   const std::string& otherName, const OpenFolder& spare,
                                   const std::string& spareName) {
  // After the second move `other` is free and its entry stands at `one`: it goes back first.
  if (!TRY(other.Identity(otherName)).Exists()) TRY(MoveWithoutReplacing(one, oneName, other, otherName));
  return MoveWithoutReplacing(spare, spareName, one, oneName);
}
