/*
 * Writes a table piece by piece straight to the stream and checks its shape on the way. Header()
 * fixes the number of columns and ends the comment part; Field() and Real() count the fields of
 * the open row, and EndRow() compares that count with the columns and clears it.
 */
#include "engine/output/tsv_writer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

#include "engine/util/internal_error.h"

namespace loxa::engine {

namespace {

bool IsPlainName(const std::string& name) {
    const auto plain = [](char c) {
        // The character functions are undefined for negative char values, hence the cast.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    };
    return !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0])) &&
           std::all_of(name.begin(), name.end(), plain);
}

} // namespace

void TsvWriter::Comment(std::string_view text) {
    if (headerWritten) throw InternalError("Internal error. A TSV comment follows the header.");
    std::string line(text);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    os << "# " << line << '\n';
}

void TsvWriter::Header(const std::vector<std::string>& names) {
    if (headerWritten) throw InternalError("Internal error. A TSV table has one header.");
    const std::set<std::string> distinct(names.begin(), names.end());
    // Checked before anything is written, so a refused header leaves no trace in the stream.
    if (names.empty() || distinct.size() != names.size() ||
        !std::all_of(names.begin(), names.end(), IsPlainName))
        throw InternalError("Internal error. TSV column names must be plain and unique.");
    for (std::size_t k = 0; k < names.size(); ++k) os << (k ? "\t" : "") << names[k];
    os << '\n';
    columns = names.size();
    headerWritten = true;
}

TsvWriter& TsvWriter::Field(std::string_view text) {
    if (fields++ > 0) os << '\t';
    if (text.find_first_of("\t\n\r\"#") == std::string_view::npos) {
        os << text;
        return *this;
    }
    // A field a"b is written as "a""b".
    os << '"';
    for (const char c : text) {
        if (c == '"') os << '"';
        os << c;
    }
    os << '"';
    return *this;
}

TsvWriter& TsvWriter::Field(unsigned long long value) {
    return Field(std::to_string(value));
}

TsvWriter& TsvWriter::Real(double value) {
    // The shortest form of a double needs at most 24 characters, so the conversion cannot run out
    // of room and its error code is not read.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return Field(std::string_view(text, static_cast<std::size_t>(end - text)));
}

void TsvWriter::EndRow() {
    if (!headerWritten || fields != columns)
        throw InternalError("Internal error. A TSV row needs one field per column.");
    os << '\n';
    fields = 0;
}

} // namespace loxa::engine
