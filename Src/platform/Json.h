// The JSON reader: a parsed text and the values inside it, over nlohmann-json.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/Exceptions.h"
#include "platform/Text.h"

namespace platform {

// A text that is not JSON or nests too deep, a number too large for a
// double, or a member or element asked of a value that has none.  Every failure of the JSON library
// underneath leaves the reader as this.
class EJsonError : public Exception {
 public:
  using Exception::Exception;
};

// One JSON value: a whole parsed text or a value inside one.  Values inside
// share the parsed text, so they stay valid when the whole is gone.
class JsonValue {
 public:
  // The whole text as one JSON value.  Raises EJsonError "Invalid JSON text
  // at byte N" (N counted from 1) when it is not one, "A JSON number is out
  // of range" for a number beyond a double (1e400), and "The JSON text is
  // nested deeper than 64 levels" when arrays and objects nest deeper than
  // kMaxDepth, so that no text can exhaust the stack of the thread that
  // reads it.
  static JsonValue Parse(const Text& text);
  static constexpr int kMaxDepth = 64;  // a firmware reply nests three levels

  bool IsObject() const;
  bool IsArray() const;

  // Whether this is an object with a member of that name.
  bool HasMember(const Text& name) const;
  // The member of that name.  Raises EJsonError `No JSON member "name"`, with
  // ": the value is not an object" added when this is no object.
  JsonValue Member(const Text& name) const;
  // The same, with a member whose value is null taken as none: it raises
  // `No JSON member "name"` too.
  JsonValue NonNullMember(const Text& name) const;

  // The number of elements of an array; raises EJsonError "Not a JSON array"
  // for any other value.
  size_t ElementCount() const;
  // The element at index (from 0).  Raises EJsonError "No JSON element N",
  // with ": the value is not an array" added when this is no array.
  JsonValue Element(size_t index) const;

  // A string's characters; any other value its compact JSON text, so the
  // number 200 and the string "200" both give "200", true gives "true".
  Text AsText() const;

 private:
  struct Node;
  explicit JsonValue(std::shared_ptr<const Node> node) : node_(std::move(node)) {}

  std::shared_ptr<const Node> node_;
};

}  // namespace platform
