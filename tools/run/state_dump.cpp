/*
 * Builds the --dump-state JSON. CIce::DumpState writes the machine's own sections into one object,
 * followed by pc, the LCD read page by page as a list of lists, and the record of the stop when
 * the run was stopped.
 */
#include "tools/run/state_dump.h"

#include <vector>

#include "core/ice.h"
#include "tools/run/scripted_run.h"
#include "util/strfmt.h"

namespace {

std::string IntList(const uint32_t* values, int count) {
    std::string out = "[";
    for (int i = 0; i < count; ++i) {
        if (i) out += ", ";
        out += std::to_string(values[i]);
    }
    return out + "]";
}

}  // namespace

std::string StateDumpJson(CIce& ice, const RunOutcome& outcome) {
    std::string out;
    out.reserve(300000);
    CFieldJson json(out);
    json.Open();
    ice.DumpState(json);
    json.Raw("pc", std::to_string(ice.Cpu().Sfr().Pc()));
    std::string rows = "[";
    // Each page is read by GetLcdRow into a fresh zeroed row of kColumns values, and the rows are
    // joined as "[[...], [...]]".
    for (int page = 0; page < CLCDRam::kPages; ++page) {
        std::vector<uint32_t> row(CLCDRam::kColumns, 0);
        ice.GetLcdRow(page, row.data());
        rows += (page ? ", " : "") + IntList(row.data(), CLCDRam::kColumns);
    }
    json.Raw("lcd_rows", rows + "]");
    const SStop& stop = ice.Cpu().LastStop();
    // Whether to report a stop follows outcome.stopped; LastStop only supplies the reason, word
    // and address when it is set.
    json.Raw("stopped", outcome.stopped
                            ? StrFormat("{\"reason\": \"%s\", \"word\": %u, \"address\": %u}",
                                        StopReasonName(stop.reason), stop.word, stop.address)
                            : "null");
    json.Close();
    return out;
}
