/*
 * Turns a text into one shared nlohmann-json tree and hands out values that point into it. Parse
 * builds the tree; Member and Element step from a value to one inside it, copying no JSON, and
 * AsText ends the walk. The tree is not changed after Parse, so the pointers stay good as long as
 * some value holds it. Library calls that may raise run through Reading, which turns the library's
 * exceptions into EJsonError.
 */
#include "platform/Json.h"

#include <nlohmann/json.hpp>

namespace platform {

// The value lies inside the document's tree; holding the document is what keeps the pointer valid.
struct JsonValue::Node {
  std::shared_ptr<const nlohmann::json> document;
  const nlohmann::json* value;
};

namespace {

Text Quoted(const Text& name) { return u"\"" + name + u"\""; }

// Runs a step of nlohmann-json; none of its own exceptions gets past.
template <class Step>
auto Reading(Step&& step) -> decltype(step()) {
  // The specific handlers must precede the one for their common base, which would otherwise take
  // their exceptions.
  try {
    return step();
  } catch (const nlohmann::json::parse_error& e) {
    // The position counts bytes of the UTF-8 form, not characters of the Text: an "é" before the
    // error counts as two.
    throw EJsonError(u"Invalid JSON text at byte " + IntToText(static_cast<int64_t>(e.byte)));
  } catch (const nlohmann::json::out_of_range&) {
    // Reading text, the library raises this only for a number beyond a double.
    throw EJsonError(u"A JSON number is out of range");
  } catch (const nlohmann::json::exception&) {
    throw EJsonError(u"The JSON text cannot be read");
  }
}

}  // namespace

JsonValue JsonValue::Parse(const Text& text) {
  auto document = std::make_shared<nlohmann::json>();
  const std::string utf8 = TextToUtf8(text);
  // nlohmann-json reads without recursing but writes a value back as text
  // one call deeper per level, so the levels are bounded here, where a text
  // from outside comes in.
  const auto boundDepth = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth >= kMaxDepth) {
      throw EJsonError(u"The JSON text is nested deeper than " + IntToText(kMaxDepth) + u" levels");
    }
    return true;
  };
  Reading([&] { *document = nlohmann::json::parse(utf8, boundDepth); });
  // Taken before the move below: Node's members are initialised in order, so by then document
  // would be empty.
  const nlohmann::json* value = document.get();
  return JsonValue(std::make_shared<const Node>(Node{std::move(document), value}));
}

bool JsonValue::IsObject() const { return node_->value->is_object(); }

bool JsonValue::IsArray() const { return node_->value->is_array(); }

bool JsonValue::HasMember(const Text& name) const {
  return IsObject() && Reading([&] { return node_->value->contains(TextToUtf8(name)); });
}

JsonValue JsonValue::Member(const Text& name) const {
  if (!IsObject()) throw EJsonError(u"No JSON member " + Quoted(name) + u": the value is not an object");
  // A missing name comes back as nullptr, so that the error naming it is raised outside Reading.
  const nlohmann::json* found = Reading([&]() -> const nlohmann::json* {
    const auto at = node_->value->find(TextToUtf8(name));
    return at == node_->value->end() ? nullptr : &*at;
  });
  if (found == nullptr) throw EJsonError(u"No JSON member " + Quoted(name));
  return JsonValue(std::make_shared<const Node>(Node{node_->document, found}));
}

JsonValue JsonValue::NonNullMember(const Text& name) const {
  JsonValue member = Member(name);
  if (member.node_->value->is_null()) throw EJsonError(u"No JSON member " + Quoted(name));
  return member;
}

size_t JsonValue::ElementCount() const {
  // The check is needed because the library's size() also answers for other values, such as an
  // object's number of members.
  if (!IsArray()) throw EJsonError(u"Not a JSON array");
  return node_->value->size();
}

JsonValue JsonValue::Element(size_t index) const {
  const Text which = u"No JSON element " + IntToText(static_cast<int64_t>(index));
  if (!IsArray()) throw EJsonError(which + u": the value is not an array");
  if (index >= node_->value->size()) throw EJsonError(which);
  return JsonValue(std::make_shared<const Node>(Node{node_->document, &(*node_->value)[index]}));
}

Text JsonValue::AsText() const {
  const nlohmann::json& value = *node_->value;
  if (value.is_string()) return Utf8ToText(value.get_ref<const std::string&>());
  // An indent of -1 writes everything on one line, and null gives "null". The replace handler puts
  // U+FFFD for invalid UTF-8 where the default would raise.
  return Utf8ToText(
      Reading([&] { return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }));
}

}  // namespace platform
