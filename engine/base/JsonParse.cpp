/*
 * Parses text into a rapidjson document while limiting how deeply arrays and objects may nest. The
 * reader sends its events to a small handler that counts open containers and passes the events on
 * to the document, which builds the tree. When the count goes over the limit the handler refuses
 * the event, the reader stops, and a flag tells parseJson to name the nesting as the cause. On
 * failure the document is left null and the error has the form "offset N: reason", which
 * JsonFields::parse takes apart again.
 */
#include "engine/base/JsonParse.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

namespace engine {
namespace {

// Hands every event on to the document and stops the reader when the nesting gets too deep.
class DepthLimit {
 public:
  explicit DepthLimit(rapidjson::Document& doc) : doc_(doc) {}
  bool tooDeep() const { return tooDeep_; }

  bool Null() { return doc_.Null(); }
  bool Bool(bool b) { return doc_.Bool(b); }
  bool Int(int i) { return doc_.Int(i); }
  bool Uint(unsigned u) { return doc_.Uint(u); }
  bool Int64(int64_t i) { return doc_.Int64(i); }
  bool Uint64(uint64_t u) { return doc_.Uint64(u); }
  bool Double(double d) { return doc_.Double(d); }
  bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) {
    return doc_.RawNumber(s, n, copy);
  }
  bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc_.String(s, n, copy); }
  bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc_.Key(s, n, copy); }
  // The depth is checked first, so the document is not told of a container that is refused.
  bool StartObject() { return enter() && doc_.StartObject(); }
  bool EndObject(rapidjson::SizeType members) {
    --depth_;
    return doc_.EndObject(members);
  }
  bool StartArray() { return enter() && doc_.StartArray(); }
  bool EndArray(rapidjson::SizeType elements) {
    --depth_;
    return doc_.EndArray(elements);
  }

 private:
  bool enter() {
    // The container being opened is counted too: one at exactly kMaxJsonDepth passes and the next
    // inside it stops the parse.
    if (++depth_ <= kMaxJsonDepth) return true;
    tooDeep_ = true;
    return false;
  }
  rapidjson::Document& doc_;
  int depth_ = 0;
  bool tooDeep_ = false;
};

template <unsigned kFlags>
rapidjson::ParseResult parseLimited(const std::string& text, rapidjson::Document& doc,
                                    bool& tooDeep) {
  rapidjson::ParseResult result;
  // Populate hands the generator the document as the handler and keeps the root it builds.
  auto generate = [&](rapidjson::Document& handler) {
    DepthLimit limit(handler);
    rapidjson::MemoryStream bytes(text.data(), text.size());
    rapidjson::Reader reader;
    // The iterative parser keeps its state on the heap instead of recursing, so nested input does
    // not use up the call stack.
    result = reader.Parse<kFlags | rapidjson::kParseIterativeFlag>(bytes, limit);
    tooDeep = limit.tooDeep();
    // Populate takes over the new root only when this returns true; the details leave through the
    // captured `result` and `tooDeep`.
    return !result.IsError();
  };
  doc.Populate(generate);
  return result;
}

}  // namespace

bool parseJson(const std::string& text, rapidjson::Document& doc, JsonSyntax syntax,
               std::string& error) {
  constexpr unsigned kRelaxed = rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag;
  bool tooDeep = false;
  // Drops whatever a reused document held from an earlier parse.
  doc.SetNull();
  rapidjson::ParseResult result =
      syntax == JsonSyntax::Relaxed ? parseLimited<kRelaxed>(text, doc, tooDeep)
                                    : parseLimited<rapidjson::kParseDefaultFlags>(text, doc, tooDeep);
  if (!result.IsError()) return true;
  doc.SetNull();
  error = "offset " + std::to_string(result.Offset()) + ": " +
          (tooDeep ? "nested more than " + std::to_string(kMaxJsonDepth) + " deep"
                   : std::string(rapidjson::GetParseError_En(result.Code())));
  return false;
}

}  // namespace engine
