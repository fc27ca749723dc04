/*
 * Builds the SQL text for the catalogue's tables, rows and queries. An InsertRow starts from the
 * head its InsertForm made once, takes one value per Add call and is closed by Sql(). A SqlQuery
 * writes its text as conditions arrive, or skips the writing when QueryTexts already holds that
 * shape; text values are recorded either way. RunQuery binds them by position, runs the query and
 * then offers its text for keeping.
 */
#include "catalogue/SqlForms.h"

#include <charconv>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/Exceptions.h"

using namespace std::string_view_literals;

namespace {

constexpr char16_t kCrLf[] = u"\r\n";

// value in decimal, then zeros in front up to width digits, as the
// date-time formats pad their numbers.
void AppendPadded(std::string& out, int64_t value, int width) {
  // An int64_t takes at most 20 characters with its sign, so to_chars has room for any value and
  // its error code needs no check.
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  // Width is a minimum and cuts nothing: 7 with width 3 gives 007, 2020 with width 2 stays 2020,
  // and width 0 adds no zeros.
  for (int n = static_cast<int>(end - digits); n < width; ++n) out.push_back('0');
  out.append(digits, static_cast<size_t>(end - digits));
}

void AppendDbDateTime(std::string& out, TDateTime value) {
  const platform::DateTimeParts p = platform::DecodeDateTime(value);
  AppendPadded(out, p.Year, 4);
  out.push_back('-');
  AppendPadded(out, p.Month, 2);
  out.push_back('-');
  AppendPadded(out, p.Day, 2);
  out.push_back(' ');
  AppendPadded(out, p.Hour, 2);
  out.push_back(':');
  AppendPadded(out, p.Minute, 2);
  out.push_back(':');
  AppendPadded(out, p.Second, 2);
  out.push_back('.');
  AppendPadded(out, p.MilliSecond, 3);
}

}  // namespace

// The comma leads each later column because a "--" comment runs to the end of its line and would
// swallow a comma behind it. For the same reason the closing ");" needs its own line, and no
// comment text may hold a line break.
Text CreateTableSql(const Text& table, std::span<const SqlColumn> columns) {
  Text sql = u"CREATE TABLE " + table + u"(" + u" --" + table + u":";
  bool first = true;
  for (const SqlColumn& c : columns) {
    sql += kCrLf;
    sql += first ? u"    [" : u"    ,[";
    sql += c.name;
    sql += u"] ";
    sql += c.type;
    if (c.unique) sql += u" UNIQUE";
    if (c.comment) sql += Text(u" --") + c.name + u":" + c.commentText;
    first = false;
  }
  return sql + kCrLf + u");";
}

InsertForm::InsertForm(std::u16string_view table, std::span<const std::u16string_view> columns,
                       std::u16string_view indent)
    : indent_(platform::TextToUtf8(indent)) {
  head_ = "INSERT INTO ";
  platform::AppendUtf8(head_, table);
  head_ += "(";
  for (size_t i = 0; i < columns.size(); ++i) {
    head_ += "\r\n";
    head_ += indent_;
    if (i > 0) head_ += ",";
    platform::AppendUtf8(head_, columns[i]);
  }
  head_ += "\r\n) \r\nVALUES (";
}

// Only the names are used here. The temporary vector lives until the delegated constructor
// returns, which is long enough because head_ receives copies of the characters.
InsertForm::InsertForm(std::u16string_view table, std::span<const SqlColumn> columns,
                       std::u16string_view indent)
    : InsertForm(table, [&] {
        std::vector<std::u16string_view> names;
        names.reserve(columns.size());
        for (const SqlColumn& c : columns) names.push_back(c.name);
        return names;
      }(), indent) {}

// The row keeps a reference to form and reads its indent for each value, so the form must outlive
// the row.
InsertRow::InsertRow(const InsertForm& form) : form_(form) {
  // Room for the values as well: in the catalogue's rows they take up to
  // about twice what the columns do.
  sql_.reserve(3 * form.head_.size() + 128);
  sql_ = form.head_;
}

void InsertRow::StartValue() {
  sql_ += "\r\n";
  sql_ += form_.indent_;
  if (!first_) sql_ += ",";
  first_ = false;
}

void InsertRow::AddLiteral(std::u16string_view literal) {
  StartValue();
  platform::AppendUtf8(sql_, literal);
}

void InsertRow::AddText(std::u16string_view value) {
  StartValue();
  sql_ += '\'';
  // Each round copies up to and including the next quote, adds a second one and drops that part:
  // it's becomes 'it''s'. Cutting behind a quote cannot split a surrogate pair, so each piece
  // converts to UTF-8 on its own.
  for (size_t quote; (quote = value.find(u'\'')) != std::u16string_view::npos;) {
    platform::AppendUtf8(sql_, value.substr(0, quote + 1));
    sql_ += '\'';
    value.remove_prefix(quote + 1);
  }
  platform::AppendUtf8(sql_, value);
  sql_ += '\'';
}

void InsertRow::AddInt(int64_t value) {
  StartValue();
  AppendPadded(sql_, value, 0);
}

void InsertRow::AddDateTime(TDateTime value) {
  StartValue();
  sql_ += '\'';
  AppendDbDateTime(sql_, value);
  sql_ += '\'';
}

// Repeated calls add ");" once. The view points into the row's own buffer and ends with the row.
std::string_view InsertRow::Sql() {
  if (!closed_) sql_ += ");";
  closed_ = true;
  return sql_;
}

Text QuotedLiteral(const Text& value, char16_t quote) {
  Text quoted(1, quote);
  for (char16_t c : value) {
    quoted.push_back(c);
    if (c == quote) quoted.push_back(c);
  }
  return quoted + quote;
}

Text SqlText(const Text& value) { return QuotedLiteral(value, u'\''); }

Text SqlInt(int64_t value) { return platform::IntToText(value); }

Text DbDateTimeText(TDateTime value) {
  std::string ascii;
  AppendDbDateTime(ascii, value);
  return platform::AsciiToText(ascii);
}

Text SqlDateTime(TDateTime value) { return u"'" + DbDateTimeText(value) + u"'"; }

const Text* QueryTexts::Find(uint64_t shape) const {
  // No lock is taken: the acquire pairs with the release in Keep, so every entry below count is
  // seen fully written.
  const size_t count = count_.load(std::memory_order_acquire);
  for (size_t i = 0; i < count; ++i) {
    if (kept_[i].shape == shape) return &kept_[i].text;
  }
  return nullptr;
}

void QueryTexts::Keep(uint64_t shape, std::u16string_view text) {
  const std::lock_guard<std::mutex> guard(keeping_);
  const size_t count = count_.load(std::memory_order_relaxed);
  // The second look-up, under the lock, stops two threads that both missed the same shape from
  // storing it twice. When all eight entries are taken, the text is simply not kept and later
  // queries build it again.
  if (count == kShapes || Find(shape) != nullptr) return;
  kept_[count].shape = shape;
  kept_[count].text = text;
  // The count must rise last; raised earlier, it would let Find read an entry still being written.
  count_.store(count + 1, std::memory_order_release);
}

SqlQuery::SqlQuery(std::initializer_list<std::u16string_view> columns, std::u16string_view table,
                   bool withOneIsOne)
    : SqlQuery(std::span<const std::u16string_view>(columns.begin(), columns.size()), table,
               withOneIsOne) {}

SqlQuery::SqlQuery(std::span<const std::u16string_view> columns, std::u16string_view table,
                   bool withOneIsOne)
    : oneIsOne_(withOneIsOne) {
  Start(columns, table);
}

SqlQuery::SqlQuery(QueryTexts& texts, uint64_t shape, std::span<const std::u16string_view> columns,
                   std::u16string_view table, bool withOneIsOne)
    : texts_(&texts), shape_(shape), kept_(texts.Find(shape)), oneIsOne_(withOneIsOne) {
  Start(columns, table);
}

void SqlQuery::Start(std::span<const std::u16string_view> columns, std::u16string_view table) {
  if (kept_ != nullptr) return;
  Add({u"SELECT "sv});
  for (size_t i = 0; i < columns.size(); ++i) Add({i > 0 ? u","sv : u""sv, columns[i]});
  Add({u" FROM "sv, table});
  if (oneIsOne_) Add({u" WHERE "sv, u" 1=1"sv});
}

// Out of line, so that the queries' callers share the one copy.
SqlQuery::~SqlQuery() = default;

void SqlQuery::KeepText() const {
  if (texts_ != nullptr && kept_ == nullptr) texts_->Keep(shape_, Sql());
}

void SqlQuery::Add(std::initializer_list<std::u16string_view> parts) {
  if (kept_ != nullptr) return;
  for (std::u16string_view part : parts) {
    // Once a part does not fit, the text moves to long_ and stays there: with 190 characters
    // written, a part of 5 would need 195 of 192, so the 190 are copied and the 5 appended. Sql()
    // likewise takes a non-empty long_ as the sign of the move.
    if (long_.empty() && length_ + part.size() <= inline_.size()) {
      std::memcpy(inline_.data() + length_, part.data(), part.size() * sizeof(char16_t));
      length_ += part.size();
    } else {
      if (long_.empty()) long_.assign(inline_.data(), length_);
      long_.append(part);
    }
  }
}

void SqlQuery::WhereInt(std::u16string_view column, int64_t value) {
  Where(column);
  if (kept_ != nullptr) return;
  // Decimal digits from the last, written in place.
  char16_t digits[24];
  char16_t* first = std::end(digits);
  // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude no
  // int64_t can hold.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    *--first = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--first = u'-';
  Add({u" = "sv, std::u16string_view(first, static_cast<size_t>(std::end(digits) - first))});
}

void SqlQuery::WhereText(std::u16string_view column, std::u16string_view value) {
  Where(column);
  Add({u" = :"sv, column});
  // This runs even when the text was found kept, since the values differ from query to query.
  // SQLite gives a repeated name one position, so a repeated column must reuse its entry or later
  // values would be bound one place too far.
  for (size_t i = 0; i < paramCount_; ++i) {
    if (params_[i].column == column) {
      params_[i].value = value;
      return;
    }
  }
  if (paramCount_ == kTextParams) throw platform::Exception(u"Too many text conditions in a query");
  params_[paramCount_++] = {column, value};
}

// RunQuery counts only WhereText's parameters, so a condition passed here must not bring a
// parameter of its own.
void SqlQuery::Where(std::u16string_view condition) {
  // The first condition of a query without " 1=1" follows " WHERE " directly.
  Add({(conditions_ || oneIsOne_) ? u" AND "sv : u" WHERE "sv, condition});
  conditions_ = true;
}

std::unique_ptr<TSQLiteTable> RunQuery(TSQLiteDatabase& db, const SqlQuery& query) {
  // By position: each name appears first in the order of the parameters.
  int position = 0;
  for (const SqlQuery::TextParam& param : query.TextParams()) db.AddParamTextAt(++position, param.value);
  auto rows = db.GetTable(query.Sql());
  // Reached only when GetTable has not raised, so a text that failed to run is not kept.
  query.KeepText();
  return rows;
}
