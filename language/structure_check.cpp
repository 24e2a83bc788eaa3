// The structure check: loops, subprograms, calls, steps and counts over the whole statement table.
#include "language/covert.h"
#include "language/number_text.h"
#include "platform/c_numbers.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace vantor {
namespace {

constexpr int kMaxOpenLoops = 10;
// Tested with >=, so nine calls are the most a subprogram body may hold and the tenth fails it.
constexpr std::size_t kMaxCallsInSubprogram = 10;
constexpr std::size_t kListedCalls = 9;

std::string RowMessage(std::size_t row, std::string_view text)
{
    return Format("第%zu行", row) + std::string(text);
}

bool IsEnd(std::string_view code) { return code == "M02" || code == "M30"; }

// Matches M12 and the range M60 to M65; the length test keeps longer codes such as M600 out and
// guards the indexing.
bool IsMatrix(std::string_view code)
{
    return code == "M12" ||
           (code.size() == 3 && code[0] == 'M' && code[1] == '6' && code[2] >= '0' && code[2] <= '5');
}

// The text-order facts that the per-row checks look back on, gathered in one pass so that the
// check stays linear in the number of rows.
struct Lookback {
    std::vector<bool> endBefore;        // some M02/M30 row lies before this row
    std::vector<bool> subprogramOpens;  // the nearest O/M99/M02/M30 row before this one is an O
};

Lookback GatherLookback(const StatementTable& table, std::size_t n)
{
    Lookback facts{std::vector<bool>(n), std::vector<bool>(n)};
    bool endSeen = false;
    bool openO = false;
    for (std::size_t i = 0; i < n; ++i) {
        // Both facts are stored before this row's own code is looked at, so a row never counts
        // itself: for the codes G01, M30, O, endBefore becomes false, false, true.
        facts.endBefore[i] = endSeen;
        facts.subprogramOpens[i] = openO;
        std::string_view code = table.Code(i);
        if (IsEnd(code)) {
            endSeen = true;
            openO = false;
        } else if (code == "O") {
            openO = true;
        } else if (code == "M99") {
            openO = false;
        }
    }
    return facts;
}

// One checker serves one run over the first n rows. The step, the open loop count and the last
// loop start carry over from row to row, so rows must be checked once each, in table order. The
// table must not change meanwhile, because the keys of subprograms_ view its text.
class StructureChecker {
public:
    StructureChecker(const StatementTable& table, std::size_t n)
        : table_(table), n_(n), lookback_(GatherLookback(table, n)), subprograms_(table.SubprogramRows())
    {
    }

    std::string Run()
    {
        for (std::size_t i = 0; i < n_; ++i) {
            std::string message = CheckRow(i);
            if (!message.empty()) {
                return message;
            }
        }
        return "OK";
    }

private:
    // Returns an empty string for a row that passes. The order of the tests decides which message
    // a row with several errors gets. Row numbers in messages count from 1.
    std::string CheckRow(std::size_t i)
    {
        const StatementView s = table_.Row(i);
        const std::size_t row = i + 1;
        if (s.Code == "S") {
            step_ = TextToDouble(s.S);
        }
        if (s.Code == "G79" && TextToInt(s.L) == 0) return RowMessage(row, "G79指令L不能为0\t");
        if ((s.Code == "G04" || s.Code == "G06" || s.Code == "G07") && TextToInt(s.P) == 0) {
            return RowMessage(row, std::string(s.Code) + "指令P不能为0\t");
        }
        // A move without L needs a step: its own S, which also becomes the step for later rows, or
        // else the one carried over from an earlier row.
        if ((s.Code == "G01" || s.Code == "G02" || s.Code == "G03") && s.L.empty()) {
            if (!s.S.empty()) {
                step_ = TextToDouble(s.S);
            } else if (step_ == 0) {
                return RowMessage(row, std::string(s.Code) + "指令未指定步距");
            }
        }
        if (IsMatrix(s.Code)) {
            if (TextToInt(s.L) == 0) return RowMessage(row, "矩阵指令L不能为0\n");
            if (TextToInt(s.K) == 0) return RowMessage(row, "矩阵指令K不能为0\n");
        }
        // Must come before the O and M99 branches, since those codes also end the stretch in which
        // a loop has to close.
        if (std::string loop = CheckLoops(i, s.Code); !loop.empty()) return loop;
        if (s.Code == "O") return CheckSubprogram(i);
        if (s.Code == "M98") return CheckCall(i, s);
        if (s.Code == "M99" && i > 0 && !lookback_.subprogramOpens[i]) {
            return RowMessage(row, "子程序缺少开始符O");
        }
        return {};
    }

    std::string CheckLoops(std::size_t i, std::string_view code)
    {
        const std::size_t row = i + 1;
        if (code == "G78") {
            ++openLoops_;
            lastLoopStart_ = i;
        }
        if (code == "G79") {
            if (openLoops_ == 0) return RowMessage(row, "G79命令不配对");
            // The innermost loop is empty when its G78 is the row directly above, for example G78
            // at index 4 and G79 at index 5.
            if (lastLoopStart_ + 1 == i) return RowMessage(row, "循环为空");
            --openLoops_;
        }
        // The last checked row is a boundary too. A G79 there has already lowered the count, so a
        // loop that closes on the final row passes.
        const bool boundary = IsEnd(code) || code == "O" || code == "M99" || i + 1 == n_;
        if (boundary && openLoops_ > 0) return RowMessage(row, "G79命令不配对");
        if (openLoops_ > kMaxOpenLoops) return "G78 G79循环嵌套大于10级";
        return {};
    }

    std::string CheckSubprogram(std::size_t i)
    {
        const std::size_t row = i + 1;
        if (i > 0 && !lookback_.endBefore[i]) return RowMessage(row, "主程序未结束出现子程序");
        std::size_t calls = 0;
        std::vector<std::string_view> called;
        // The scan ends at M99, at the last checked row or, with an error, at the next O. Scans of
        // successive subprograms therefore don't overlap, and the total work stays linear.
        for (std::size_t k = i + 1; k < n_ && table_.Code(k) != "M99"; ++k) {
            const StatementView s = table_.Row(k);
            if (s.Code == "O") return RowMessage(row, "子程序未结束出现子程序");
            if (IsEnd(s.Code)) return RowMessage(row, "子程序中不允许出现结束指令");
            // Counting goes on past the ninth call while the list stops growing; a body with more
            // calls is rejected before the list is used.
            if (s.Code == "M98" && ++calls <= kListedCalls) {
                called.push_back(s.P);
            }
        }
        if (calls >= kMaxCallsInSubprogram) return "子程序调用不能超过10级";
        std::sort(called.begin(), called.end());
        // Sorting puts equal numbers side by side: calls to 10, 20, 10 become 10, 10, 20 and fail.
        // The numbers are compared as text.
        if (std::adjacent_find(called.begin(), called.end()) != called.end()) return "不能出现递归调用";
        return {};
    }

    std::string CheckCall(std::size_t i, const StatementView& s)
    {
        if (TextToInt(s.L) == 0) return RowMessage(i + 1, "L参数不能为0");
        const auto found = subprograms_.find(s.P);
        // Only subprograms within the checked rows count.
        if (found == subprograms_.end() || found->second >= n_) return RowMessage(i + 1, "无对应的子程序");
        return {};
    }

    const StatementTable& table_;
    std::size_t n_;
    Lookback lookback_;
    std::unordered_map<std::string_view, std::size_t> subprograms_;
    double step_ = 0;
    int openLoops_ = 0;
    // Adding 1 to this start value gives no real row index; with -1 the sum would wrap to 0 and
    // match the first row.
    std::size_t lastLoopStart_ = static_cast<std::size_t>(-2);
};

} // namespace

StructureVerdict CCovert::VerifyStructure(const StatementTable& table)
{
    if (table.Empty()) {
        return {false, {}};
    }
    std::string text = CheckStructure(table, table.Count());
    const bool passed = text == "OK";
    return {passed, std::move(text)};
}

std::string CCovert::CheckStructure(const StatementTable& table, std::size_t n)
{
    // Limiting n to the row count keeps every row access inside the table. With n at 0 no row is
    // checked and the result is "OK", whereas VerifyStructure fails an empty table with no text.
    return StructureChecker(table, std::min(n, table.Count())).Run();
}

} // namespace vantor
