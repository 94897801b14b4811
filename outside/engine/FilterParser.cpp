// The strict parser of filter strings (grammar in Filter.h). It reads the
// text once, left to right, with one byte of lookahead, and refuses anything
// outside the grammar: a filter that the engine cannot read exactly is an
// error, never a guess.
#include "Filter.h"

#include "CodePage.h"
#include "DateKey.h"
#include "EngineStatus.h"
#include "FilterTree.h"

#include <algorithm>
#include <array>
#include <utility>

using namespace filter_detail;

namespace {

struct OperatorWord {
  std::string_view word;
  Operator op;
};
constexpr std::array<OperatorWord, 7> kOperators{{
    {"ACSPeriodBegin", Operator::PeriodBegin},
    {"ACSPeriodEnd", Operator::PeriodEnd},
    {"ACSCtime", Operator::Ctime},
    {"ACSYString", Operator::YString},
    {"ACSStringBinary", Operator::StringBinary},
    {"ACSYStringBinary", Operator::YStringBinary},
    {"ACSBit", Operator::Bit},
}};

struct Comparison {
  std::string_view text;
  Cmp cmp;
};
// Two-character comparisons first, so ">=" is not read as ">".
constexpr std::array<Comparison, 5> kComparisons{{
    {">=", Cmp::GreaterEq},
    {"<=", Cmp::LessEq},
    {"==", Cmp::Equal},
    {"?=", Cmp::Contains},
    {">", Cmp::Greater},
}};

class CParser {
 public:
  explicit CParser(std::string_view text) : m_text(text) {}

  std::unique_ptr<Node> ParseFilter() {
    if (m_text.empty() || m_text.find('\0') != std::string_view::npos) return nullptr;
    auto root = ParseExpr(0);
    if (!root || m_pos != m_text.size()) return nullptr;
    return root;
  }

 private:
  bool AtEnd() const { return m_pos >= m_text.size(); }
  char Peek() const { return AtEnd() ? '\0' : m_text[m_pos]; }
  bool Eat(char c) {
    if (Peek() != c || AtEnd()) return false;
    ++m_pos;
    return true;
  }
  size_t SkipBlanks() {
    const size_t start = m_pos;
    while (!AtEnd() && m_text[m_pos] == ' ') ++m_pos;
    return m_pos - start;
  }

  // join := _* ("&&" | "||") _*. Leaves the position alone when no join follows.
  std::optional<Join> ParseJoin() {
    const size_t start = m_pos;
    SkipBlanks();
    std::string_view rest = m_text.substr(m_pos);
    std::optional<Join> join;
    if (rest.starts_with("&&")) join = Join::And;
    else if (rest.starts_with("||")) join = Join::Or;
    if (!join) {
      m_pos = start;
      return std::nullopt;
    }
    m_pos += 2;
    SkipBlanks();
    return join;
  }

  // expr := primary (join primary)*
  std::unique_ptr<Node> ParseExpr(int depth) {
    Group group;
    auto first = ParsePrimary(depth);
    if (!first) return nullptr;
    group.items.push_back(std::move(first));
    while (auto join = ParseJoin()) {
      auto next = ParsePrimary(depth);
      if (!next) return nullptr;
      group.joins.push_back(*join);
      group.items.push_back(std::move(next));
    }
    if (group.items.size() == 1) return std::move(group.items.front());
    auto node = std::make_unique<Node>();
    node->content = std::move(group);
    return node;
  }

  // primary := "(" expr ")" | term; a term's "(" is followed by its field code.
  std::unique_ptr<Node> ParsePrimary(int depth) {
    if (depth >= CFilter::kMaxDepth || !Eat('(')) return nullptr;
    if (Peek() == '(') {
      auto inner = ParseExpr(depth + 1);
      if (!inner || !Eat(')')) return nullptr;
      return inner;
    }
    auto term = ParseTermBody();
    if (!term) return nullptr;
    auto node = std::make_unique<Node>();
    node->content = std::move(*term);
    return node;
  }

  // The rest of a term after its "(": CODE _+ OPERATOR _* "(" cond (join cond)* ")" ")"
  std::optional<Term> ParseTermBody() {
    Term term;
    if (m_text.size() - m_pos < 4) return std::nullopt;
    term.code = std::string(m_text.substr(m_pos, 4));
    if (!std::all_of(term.code.begin(), term.code.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }))
      return std::nullopt;
    m_pos += 4;
    if (SkipBlanks() == 0) return std::nullopt;

    const size_t wordStart = m_pos;
    while (!AtEnd() && ((Peek() >= 'A' && Peek() <= 'Z') || (Peek() >= 'a' && Peek() <= 'z'))) ++m_pos;
    const std::string_view word = m_text.substr(wordStart, m_pos - wordStart);
    auto found = std::find_if(kOperators.begin(), kOperators.end(),
                              [&](const OperatorWord& w) { return w.word == word; });
    if (found == kOperators.end()) return std::nullopt;
    term.op = found->op;
    SkipBlanks();

    if (!Eat('(')) return std::nullopt;
    auto cond = ParseCondition(term.op);
    if (!cond) return std::nullopt;
    term.conditions.push_back(std::move(*cond));
    while (auto join = ParseJoin()) {
      cond = ParseCondition(term.op);
      if (!cond) return std::nullopt;
      term.joins.push_back(*join);
      term.conditions.push_back(std::move(*cond));
    }
    if (!Eat(')') || !Eat(')')) return std::nullopt;
    return term;
  }

  // cond := "(" CMP _* '"' VALUE '"' ")"
  std::optional<Condition> ParseCondition(Operator op) {
    if (!Eat('(')) return std::nullopt;
    const std::string_view rest = m_text.substr(m_pos);
    auto found = std::find_if(kComparisons.begin(), kComparisons.end(),
                              [&](const Comparison& c) { return rest.starts_with(c.text); });
    if (found == kComparisons.end()) return std::nullopt;
    m_pos += found->text.size();
    SkipBlanks();
    if (!Eat('"')) return std::nullopt;

    // The value runs to the next quote that is no escape, read a character
    // at a time. A quote is never the second byte of a character, so a lead
    // byte right before it is half a character: refused. A backslash that
    // is a character of its own escapes the quote or backslash after it
    // (anything else after it is refused); the second byte of a two-byte
    // character (0x5C in 表 and ソ) is never an escape.
    std::string value;
    while (!AtEnd() && Peek() != '"') {
      const size_t length = Cp932CharLength(m_text, m_pos);
      if (length == 2) {
        if (m_text[m_pos + 1] == '"') return std::nullopt;
      } else if (Peek() == '\\') {
        ++m_pos;
        if (Peek() != '"' && Peek() != '\\') return std::nullopt;
      }
      value.append(m_text.substr(m_pos, length));
      m_pos += length;
    }
    if (AtEnd()) return std::nullopt;
    Condition cond{found->cmp, std::move(value), {}, {}};
    ++m_pos;  // the closing quote
    if (!Eat(')')) return std::nullopt;
    if (!ValidValue(op, cond)) return std::nullopt;
    return cond;
  }

  static bool ValidValue(Operator op, Condition& cond) {
    if (IsDateOperator(op)) {
      auto first = NormaliseDate14(cond.value, false);
      auto last = NormaliseDate14(cond.value, true);
      if (!first || !last) return false;
      cond.first14 = std::move(*first);
      cond.last14 = std::move(*last);
      return true;
    }
    if (op == Operator::Bit) return cond.value == "0" || cond.value == "1";
    return true;
  }

  std::string_view m_text;
  size_t m_pos = 0;
};

}  // namespace

bool filter_detail::IsDateOperator(Operator op) {
  return op == Operator::PeriodBegin || op == Operator::PeriodEnd || op == Operator::Ctime;
}

CFilter::CFilter(std::unique_ptr<Node> root) : m_root(std::move(root)), m_words(RequiredWords(*m_root)) {}
CFilter::~CFilter() = default;

std::unique_ptr<CFilter> CFilter::Parse(std::string_view text, int32_t* status) {
  auto root = CParser(text).ParseFilter();
  if (status) *status = root ? ENG_OK : ENGERR_BADFILTER;
  if (!root) return nullptr;
  return std::unique_ptr<CFilter>(new CFilter(std::move(root)));
}
