/*
 * Reads the table file in one pass over its bytes and keeps the rows, the packed taxon patterns
 * and the list text. Title lines and empty lines switch two independent modes, one for table rows
 * and one for list lines. All patterns share one array of 64-bit words, into which each row stores
 * its offset. After the pass the rows are brought into ascending order, which row() needs for its
 * search, and the largest class sums are taken.
 */
#include "gui/results/split_table.h"

#include <QFile>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace loxa::gui {

namespace {

constexpr QByteArrayView kTableTitle = "    N split";
constexpr QByteArrayView kListTitle = "List of splits numbered as in splits support table:";

bool isBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\v' || ch == '\f';
}

/// Reads the fields of a line: a number that cannot be read is left in place and reads as 0,
/// and so do all numbers after it; words are read on.
class FieldReader {
public:
    explicit FieldReader(QByteArrayView line) : p_(line.data()), end_(line.data() + line.size()) {}

    QByteArrayView word() {
        skipBlanks();
        const char* start = p_;
        while (p_ < end_ && !isBlank(*p_)) ++p_;
        return QByteArrayView(start, p_ - start);
    }

    int number() {
        if (failed_) return 0;
        skipBlanks();
        const char* start = p_;
        // from_chars accepts a minus sign but no plus, so the plus is skipped by hand; the test
        // below then refuses "+-5".
        if (start < end_ && *start == '+') ++start;
        int value = 0;
        const auto [next, error] = std::from_chars(start, end_, value);
        if (error != std::errc() || (start != p_ && *start == '-')) {
            failed_ = true;
            return 0;
        }
        // Reading stops at the first character that is not a digit: 12.5 gives 12 and leaves .5,
        // at which the next number fails.
        p_ = next;
        return value;
    }

private:
    void skipBlanks() {
        while (p_ < end_ && isBlank(*p_)) ++p_;
    }

    const char* p_;
    const char* end_;
    bool failed_ = false;
};

/// The bytes of a file: mapped when it can be, else read.
class FileBytes {
public:
    explicit FileBytes(const QString& path) : file_(path) {
        if (!file_.open(QIODevice::ReadOnly)) return;
        ok_ = true;
        const qint64 size = file_.size();
        if (size > 0 && (mapped_ = file_.map(0, size))) {
            view_ = QByteArrayView(reinterpret_cast<const char*>(mapped_), size);
            return;
        }
        copy_ = file_.readAll();
        view_ = copy_;
    }

    bool ok() const { return ok_; }
    QByteArrayView bytes() const { return view_; }

private:
    QFile file_;
    uchar* mapped_ = nullptr;
    QByteArray copy_;
    // Points into the mapping or into copy_, so anything cut from it is valid only while this
    // object lives.
    QByteArrayView view_;
    bool ok_ = false;
};

/// Calls @p each with every line of @p text, without its line end.
template <typename Each> void forEachLine(QByteArrayView text, Each each) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', end - p));
        const char* lineEnd = eol ? eol : end;
        qsizetype length = lineEnd - p;
        if (length > 0 && p[length - 1] == '\r') --length;
        each(QByteArrayView(p, length));
        p = eol ? eol + 1 : end;
    }
}

QString moreLinesNote(qsizetype lines) {
    return QStringLiteral("... %1 more lines are in the table file.\n").arg(lines);
}

} // namespace

SplitLine parseSplitLine(QByteArrayView line) {
    FieldReader fields(line);
    SplitLine split;
    split.number = fields.number();
    // A view into the line, not a copy: the bytes must outlive the returned SplitLine.
    split.pattern = fields.word();
    fields.word();   // the origin
    fields.number(); // the total support
    for (SideCounts* side : {&split.in, &split.out})
        for (int& count : side->counts) count = std::max(0, fields.number());
    return split;
}

// Looks at the position the number would have without gaps, then falls back to a binary search.
// With rows 1, 2 and 4, row(4) is found by the search, while row(3) meets 4 both times and gives
// null. The pointer leads into rows_ and lasts no longer than that vector's contents.
const SplitRow* SplitTable::row(int number) const {
    // Engine tables number their rows 1, 2, 3, ...
    if (number >= 1 && number <= static_cast<int>(rows_.size()) &&
        rows_[number - 1].number == number)
        return &rows_[number - 1];
    const auto it = std::lower_bound(rows_.begin(), rows_.end(), number,
                                     [](const SplitRow& r, int n) { return r.number < n; });
    return it != rows_.end() && it->number == number ? &*it : nullptr;
}

// The span points into the table's word array, so it must not outlive the table. A pattern of 65
// taxa takes two words.
TaxonPattern SplitTable::pattern(const SplitRow& row) const {
    const std::size_t words = (static_cast<std::size_t>(row.patternWidth) + 63) / 64;
    return {std::span<const std::uint64_t>(patternWords_.data() + row.patternOffset, words),
            row.patternWidth};
}

SplitTable readSplitTable(const QString& path, qsizetype groupTextLimit) {
    SplitTable table;
    const FileBytes file(path);
    if (!file.ok()) return table;
    table.readable_ = true;

    bool tableMode = false;
    bool listMode = false;
    QByteArray groupBytes;
    qsizetype linesLeftOut = 0;
    forEachLine(file.bytes(), [&](QByteArrayView line) {
        if (line.startsWith(kTableTitle)) {
            table.lastSplit_ = 0;
            table.hasTable_ = true;
            tableMode = true;
        } else if (line.isEmpty()) {
            tableMode = false;
        } else if (tableMode) {
            const SplitLine split = parseSplitLine(line);
            // A line without a readable number, such as one of blanks only, gives 0 and is passed
            // over without ending the table.
            if (split.number >= 1) {
                // The offset is taken before the array grows, so it marks the first new word. It
                // stays right when a resize moves the array, which a pointer would not; hence
                // words is fetched only after the resize.
                SplitRow row{split.number, split.in, split.out, table.patternWords_.size(),
                             static_cast<int>(split.pattern.size())};
                table.patternWords_.resize(table.patternWords_.size() +
                                           (split.pattern.size() + 63) / 64);
                std::uint64_t* words = table.patternWords_.data() + row.patternOffset;
                // New words start as zero, so only the ones need setting: 0110 sets bits 1 and 2,
                // the value 6.
                for (qsizetype i = 0; i < split.pattern.size(); ++i)
                    if (split.pattern[i] == '1') words[i / 64] |= std::uint64_t{1} << (i % 64);
                table.rows_.push_back(row);
                table.lastSplit_ = split.number;
            }
        }
        if (line.startsWith(kListTitle)) listMode = true;
        if (line.isEmpty()) {
            listMode = false;
        } else if (listMode) {
            // The strict comparison leaves room for the line feed added below, so the collected
            // bytes stay within the limit.
            if (groupBytes.size() + line.size() < groupTextLimit) {
                groupBytes.append(line.data(), line.size());
                groupBytes.append('\n');
            } else {
                ++linesLeftOut;
            }
        }
    });

    auto byNumber = [](const SplitRow& a, const SplitRow& b) { return a.number < b.number; };
    std::vector<SplitRow>& rows = table.rows_;
    if (!std::is_sorted(rows.begin(), rows.end(), byNumber)) {
        std::stable_sort(rows.begin(), rows.end(), byNumber);
        // A number read twice keeps the row read last.
        auto last =
            std::unique(rows.rbegin(), rows.rend(),
                        [](const SplitRow& a, const SplitRow& b) { return a.number == b.number; });
        rows.erase(rows.begin(), last.base());
    }
    for (const SplitRow& row : rows) {
        table.maxIn_ = std::max(table.maxIn_, row.in.classSum());
        table.maxOut_ = std::max(table.maxOut_, row.out.classSum());
    }
    table.groupText_ = QString::fromUtf8(groupBytes);
    if (linesLeftOut > 0) table.groupText_ += moreLinesNote(linesLeftOut);
    return table;
}

QString readTextPreview(const QString& path, qsizetype limit) {
    const FileBytes file(path);
    QByteArrayView bytes = file.bytes();
    if (bytes.size() <= limit) return QString::fromUtf8(bytes);
    QByteArrayView shown = bytes.first(limit);
    const qsizetype lastEnd = shown.lastIndexOf('\n');
    // Without a line feed in the first limit bytes the cut stays where it is. With a limit of 10,
    // the lines "abc", "defg" and "hijk" are cut to the first two, 9 bytes, and one line is
    // reported as left out.
    if (lastEnd >= 0) shown = shown.first(lastEnd + 1);
    const qsizetype leftOut = bytes.sliced(shown.size()).count('\n');
    return QString::fromUtf8(shown) +
           QStringLiteral("... %1 more lines are in the file; open it in a text editor to see "
                          "them all.\n")
               .arg(leftOut);
}

} // namespace loxa::gui
