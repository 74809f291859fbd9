#include <devlink/protocol/bounded_parse.h>

#include <algorithm>
#include <array>
#include <string>

namespace devlink::detail {

namespace {

using json = nlohmann::json;

// The message's characters as the library's lexer reads them, counting what the lexer keeps of
// them. It stores every character since the start of the latest text or number (white space and
// punctuation between them included) in two buffers that grow by doubling and keep their size,
// and a syntax error copies those characters into its message up to five times at once, a
// control character as eight ("<U+000A>"). Past the budget the input ends early, which the
// parser refuses as a syntax error.
class CountedInput {
 public:
  using char_type = char;

  CountedInput(char const* begin, char const* end, vl::json::read_budget& budget) : next_(begin), end_(end), budget_(budget) {}

  std::char_traits<char>::int_type get_character() {
    if (next_ == end_) return std::char_traits<char>::eof();
    char const c = *next_;
    if (!count(c)) return std::char_traits<char>::eof();
    ++next_;
    return std::char_traits<char>::to_int_type(c);
  }

 private:
  static constexpr std::size_t kKeptPerCharacter = 5;   // two buffers, one while it doubles
  static constexpr std::size_t kErrorCopies = 5;        // the copies an error message makes
  static constexpr std::size_t kEscapedControl = 8;

  static bool is_digit(char c) { return c >= '0' && c <= '9'; }
  static bool continues_number(char c) { return is_digit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'; }

  // Follows where the lexer starts its tokens anew: at the quote that opens a text and at the
  // first character of a number. Counting on past a start it missed only counts more.
  bool count(char c) {
    bool restart = false;
    if (in_text_) {
      if (escaped_) {
        escaped_ = false;
      } else if (c == '\\') {
        escaped_ = true;
      } else if (c == '"') {
        in_text_ = false;
      }
    } else if (c == '"') {
      in_text_ = true;
      in_number_ = false;
      restart = true;
    } else if (in_number_) {
      in_number_ = continues_number(c);
    } else if (is_digit(c) || c == '-') {
      in_number_ = true;
      restart = true;
    }
    if (restart) run_cost_ = 0;
    bool const control = static_cast<unsigned char>(c) <= 0x1F;
    run_cost_ += kKeptPerCharacter + kErrorCopies * (control ? kEscapedControl : 1);
    if (run_cost_ <= counted_) return true;
    // Counted in steps, so that the budget is asked seldom.
    std::size_t const step = std::max({run_cost_, 2 * counted_, std::size_t{4096}});
    bool const taken = budget_.try_charge(step - counted_);
    counted_ = step;
    return taken;
  }

  char const* next_;
  char const* end_;
  vl::json::read_budget& budget_;
  bool in_text_ = false;
  bool escaped_ = false;
  bool in_number_ = false;
  std::size_t run_cost_ = 0;  // what the lexer's buffers and an error hold of the current run
  std::size_t counted_ = 0;   // the largest run cost counted so far; the buffers keep their size
};

// The library's own document builder, with a limit on how deep the document may nest (deep
// documents cost stack in every recursive walk that follows, so they are refused at the door)
// and a count of every block the document gets, taken before the block is made.
class BoundedDomBuilder : public nlohmann::detail::json_sax_dom_parser<json> {
  using Base = nlohmann::detail::json_sax_dom_parser<json>;

 public:
  BoundedDomBuilder(json& out, vl::json::read_budget& budget) : Base(out, false), budget_(budget) {}

  bool null() { return place(0) && Base::null(); }
  bool boolean(bool value) { return place(0) && Base::boolean(value); }
  bool number_integer(json::number_integer_t value) { return place(0) && Base::number_integer(value); }
  bool number_unsigned(json::number_unsigned_t value) { return place(0) && Base::number_unsigned(value); }
  bool number_float(json::number_float_t value, json::string_t const& text) {
    return place(0) && Base::number_float(value, text);
  }
  bool string(json::string_t& value) {
    return place(heap_block(sizeof(json::string_t)) + text_block(value.size())) && Base::string(value);
  }

  bool start_object(std::size_t size) {
    return place(heap_block(sizeof(json::object_t))) && enter(false) && Base::start_object(size);
  }
  bool key(json::string_t& name) {
    return budget_.try_charge(kMemberNode + kTornDown + text_block(name.size())) && Base::key(name);
  }
  bool end_object() {
    --depth_;
    return Base::end_object();
  }
  bool start_array(std::size_t size) {
    return place(heap_block(sizeof(json::array_t))) && enter(true) && Base::start_array(size);
  }
  bool end_array() {
    --depth_;
    return Base::end_array();
  }

 private:
  // A member of an object is a tree node: its links and colour, then the key and the value.
  static constexpr std::size_t kMemberNode = heap_block(4 * sizeof(void*) + sizeof(json::object_t::value_type));
  // The document is destroyed without recursion: each value inside a container is moved onto a
  // stack of values that grows by doubling, once more its own size, and up to three at a time
  // while that stack moves.
  static constexpr std::size_t kTornDown = 3 * sizeof(json);

  struct Container {
    bool array;
    std::size_t size;
    std::size_t capacity;
  };

  // A value with `own` bytes of its own, in the place it takes: an element of an array grows the
  // array's block as a vector does, doubling it (the outgrown blocks stay counted), and takes its
  // place in the teardown; a member's places were counted with its key.
  bool place(std::size_t own) {
    if (depth_ > 0 && containers_[depth_ - 1].array) {
      own += kTornDown;
      Container& array = containers_[depth_ - 1];
      if (array.size == array.capacity) {
        array.capacity = array.capacity == 0 ? 1 : 2 * array.capacity;
        own += array_block(array.capacity, sizeof(json));
      }
      ++array.size;
    }
    return budget_.try_charge(own);
  }

  bool enter(bool array) {
    if (depth_ >= kMaxMessageNesting) return false;
    containers_[depth_++] = Container{array, 0, 0};
    return true;
  }

  vl::json::read_budget& budget_;
  std::array<Container, kMaxMessageNesting> containers_{};
  std::size_t depth_ = 0;
};

}  // namespace

bool parse_message(char const* bytes, std::size_t length, json& out, vl::json::read_budget& budget) {
  BoundedDomBuilder builder(out, budget);
  bool const parsed =
      nlohmann::detail::parser<json, CountedInput>(CountedInput(bytes, bytes + length, budget), nullptr,
                                                    /*allow_exceptions=*/false, /*skip_comments=*/false)
          .sax_parse(&builder, /*strict=*/true);
  if (!parsed || builder.is_errored() || budget.exceeded()) {
    out = nullptr;
    return false;
  }
  return true;
}

}  // namespace devlink::detail
