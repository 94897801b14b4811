#pragma once
// The parsed form of a filter string (Filter.h), shared by its parser and its
// evaluator. A run of joined items is kept flat, one vector of items and one
// of joins between them, so a long "a || b || c ..." chain costs no recursion.
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace filter_detail {

enum class Join { And, Or };
enum class Cmp { GreaterEq, LessEq, Greater, Equal, Contains };
enum class Operator { PeriodBegin, PeriodEnd, Ctime, YString, StringBinary, YStringBinary, Bit };

struct Condition {
  Cmp cmp;
  std::string value;  // as written between the quotes, escapes undone
  // Date operators: the first and last second the value stands for (equal
  // for a 14-digit value, the day's 000000 and 235959 for 8 digits).
  std::string first14, last14;
};

struct Term {
  std::string code;  // four characters
  Operator op;
  std::vector<Condition> conditions;
  std::vector<Join> joins;  // conditions.size() - 1 of them
};

struct Node;
struct Group {
  std::vector<std::unique_ptr<Node>> items;
  std::vector<Join> joins;  // items.size() - 1 of them
};

struct Node {
  std::variant<Term, Group> content;
};

bool IsDateOperator(Operator op);

// Words of which every record that matches node holds one in its stored
// bytes (the values of its "?=" conditions); nullopt when node asks none.
std::optional<std::vector<std::string>> RequiredWords(const Node& node);

}  // namespace filter_detail
