#include "catalogue/SqlForms.h"

namespace {
constexpr char16_t kCrLf[] = u"\r\n";
}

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

Text InsertSql(const Text& table, std::span<const Text> columns, std::span<const Text> values,
               const Text& indent) {
  auto lines = [&](std::span<const Text> items) {
    Text out;
    for (size_t i = 0; i < items.size(); ++i) out += kCrLf + indent + (i == 0 ? u"" : u",") + items[i];
    return out;
  };
  return u"INSERT INTO " + table + u"(" + lines(columns) + kCrLf + u") " + kCrLf + u"VALUES (" +
         lines(values) + u");";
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
  return platform::FormatDateTime(u"yyyy-mm-dd hh:nn:ss.zzz", value);
}

Text SqlDateTime(TDateTime value) { return u"'" + DbDateTimeText(value) + u"'"; }

SqlQuery::SqlQuery(std::vector<Text> columns, Text table, bool withOneIsOne)
    : columns_(std::move(columns)), table_(std::move(table)), oneIsOne_(withOneIsOne) {}

void SqlQuery::WhereInt(const Text& column, int64_t value) {
  Where(column + u" = " + SqlInt(value));
}

void SqlQuery::WhereText(const Text& column, const Text& value) {
  const Text name = u":" + column;
  Where(column + u" = " + name);
  params_.emplace_back(name, value);
}

void SqlQuery::Where(const Text& condition) {
  // The first condition of a query without " 1=1" follows " WHERE " directly.
  conditions_ += (conditions_.empty() && !oneIsOne_) ? condition : u" AND " + condition;
}

Text SqlQuery::Sql() const {
  Text sql = u"SELECT ";
  for (size_t i = 0; i < columns_.size(); ++i) sql += (i == 0 ? u"" : u",") + columns_[i];
  sql += u" FROM " + table_;
  if (oneIsOne_) return sql + u" WHERE " + u" 1=1" + conditions_;
  return conditions_.empty() ? sql : sql + u" WHERE " + conditions_;
}

std::unique_ptr<TSQLiteTable> RunQuery(TSQLiteDatabase& db, const SqlQuery& query) {
  for (const auto& [name, value] : query.TextParams()) db.AddParamText(name, value);
  return db.GetTable(query.Sql());
}
