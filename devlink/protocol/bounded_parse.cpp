#include <devlink/protocol/bounded_parse.h>

namespace devlink::detail {

namespace {

// The library's own document builder, with a limit on how deep the document may nest: deep
// documents cost stack in every recursive walk that follows, so they are refused at the door.
class BoundedDomBuilder : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
  using Base = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;

 public:
  explicit BoundedDomBuilder(nlohmann::json& out) : Base(out, false) {}

  bool start_object(std::size_t size) { return enter() && Base::start_object(size); }
  bool end_object() {
    --depth_;
    return Base::end_object();
  }
  bool start_array(std::size_t size) { return enter() && Base::start_array(size); }
  bool end_array() {
    --depth_;
    return Base::end_array();
  }

 private:
  bool enter() { return ++depth_ <= kMaxMessageNesting; }

  std::size_t depth_ = 0;
};

}  // namespace

bool parse_message(char const* bytes, std::size_t length, nlohmann::json& out) {
  BoundedDomBuilder builder(out);
  bool const parsed = nlohmann::json::sax_parse(bytes, bytes + length, &builder, nlohmann::json::input_format_t::json,
                                                /*strict=*/true, /*ignore_comments=*/false);
  if (!parsed || builder.is_errored()) {
    out = nullptr;
    return false;
  }
  return true;
}

}  // namespace devlink::detail
