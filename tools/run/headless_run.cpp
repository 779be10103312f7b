/*
 * Runs the firmware once without a window. It loads the words, then loads the LCD layout if a BMP
 * is wanted, builds the key script and opens the staged outputs. It then makes the machine,
 * optionally loads a saved state and carries out the scripted run. Afterwards it renders the BMP,
 * writes the JSON dump and the encoded state, and finally commits each open output. The result is
 * kRunFailed, kRunStopped or kRunOk.
 */
#include "tools/run/headless_run.h"

#include <algorithm>
#include <cstdio>

#include "app/firmware_container.h"
#include "core/ice.h"
#include "data/lcd/lit_segments.h"
#include "session/state_file.h"
#include "tools/run/firmware_source.h"
#include "tools/run/message_capture.h"
#include "tools/run/model_files.h"
#include "tools/run/run_options.h"
#include "tools/run/scripted_run.h"
#include "tools/run/staged_output.h"
#include "tools/run/state_dump.h"
#include "tools/run/trace_writer.h"
#include "util/strfmt.h"

namespace {

void Say(const std::string& what) {
    std::fprintf(stderr, "orvane-run: %s\n", what.c_str());
}

// Returning kRunFailed lets callers write return Fail(...) or code = Fail(...).
int Fail(const std::string& why) {
    Say(why);
    return kRunFailed;
}

std::string KeyNameList(const std::vector<PanelKey>& keys) {
    std::string names;
    for (const PanelKey& k : keys)
        if (!k.name.empty()) names += (names.empty() ? "" : " ") + k.name;
    return names.empty() ? "(none)" : names;
}

// Holds and taps with their key codes; taps by name looked up in the small panel's key map.
int BuildScript(const RunOptions& o, RunScript& script, std::string& error) {
    script.passBudget = o.passBudget;
    // Holds are resolved straight from their row and column; only taps can be given by name.
    for (const KeyHold& h : o.holds) {
        ScriptedHold hold{{}, h.from, h.to};
        KeyCodesForPosition(h.row, h.col, &hold.codes);
        script.holds.push_back(hold);
    }
    std::vector<PanelKey> keyMap;
    // The small panel's key map is read only for the first tap given by name, and then reused.
    std::string panelPath = ModelFile(o.modelDir, std::string(kModelCode) + kSmallPanelSuffix);
    bool mapRead = false;
    for (const KeyTapStep& t : o.taps) {
        // The tap's label is its name or, for a position, "row,col", as in "2,5".
        ScriptedTap tap{{}, t.name.empty() ? StrFormat("%d,%d", t.row, t.col) : t.name};
        int row = t.row, col = t.col;
        if (!t.name.empty()) {
            // mapRead is set only after a successful read. A failed read ends the build at once,
            // with the panel path prefixed to the reason.
            if (!mapRead && !ReadPanelKeyMap(panelPath, keyMap, error)) {
                error = StrFormat("'%s': %s", panelPath.c_str(), error.c_str());
                return 0;
            }
            mapRead = true;
            auto key = std::find_if(keyMap.begin(), keyMap.end(),
                                    [&](const PanelKey& k) { return k.name == t.name; });
            if (key == keyMap.end()) {
                error = StrFormat("no key is named '%s'; the keys of '%s' are: %s", t.name.c_str(),
                                  panelPath.c_str(), KeyNameList(keyMap).c_str());
                return 0;
            }
            row = key->row;
            col = key->col;
        }
        if (!KeyCodesForPosition(row, col, &tap.codes)) {
            error = StrFormat("key '%s' lies at %d,%d, outside the key matrix", t.name.c_str(), row,
                              col);
            return 0;
        }
        script.taps.push_back(tap);
    }
    return 1;
}

struct Outputs {
    CStagedOutput dump, trace, bmp, state;
};

int OpenOutputs(const RunOptions& o, Outputs& out, std::string& error) {
    // Each requested path is paired with its staged output. An empty path means that output is not
    // wanted; it stays closed, and IsOpen below is false for it.
    std::pair<const std::string*, CStagedOutput*> all[] = {{&o.dumpPath, &out.dump},
                                                           {&o.tracePath, &out.trace},
                                                           {&o.bmpPath, &out.bmp},
                                                           {&o.saveStatePath, &out.state}};
    for (auto& [path, file] : all) {
        if (path->empty()) continue;
        if (!file->Open(*path)) {
            error = StrFormat("cannot create '%s'", path->c_str());
            return 0;
        }
    }
    return 1;
}

void ReportStop(const CIce& ice, const RunOutcome& outcome) {
    const SStop& stop = ice.Cpu().LastStop();
    // The pass printed is outcome.passes - 1. For example, passes 3 is shown as "pass 2".
    Say(StrFormat("stopped by an unknown instruction 0x%04X at 0x%05X in pass %llu", stop.word,
                  stop.address, (unsigned long long)(outcome.passes - 1)));
}

}  // namespace

int RunHeadless(const RunOptions& o) {
    std::string error;
    std::vector<uint16_t> words;
    if (!LoadFirmwareWords(o, words, error)) return Fail(error);

    CLcdPicture lcd;
    // The layout is loaded before the run, so a bad layout fails before any instruction is run.
    if (!o.bmpPath.empty()) {
        std::string path = ModelFile(o.modelDir, std::string(kModelCode) + kSegLcdSuffix);
        if (!lcd.Load(path, o.layout, error))
            return Fail(StrFormat("'%s': %s", path.c_str(), error.c_str()));
    }
    RunScript script;
    if (!BuildScript(o, script, error)) return Fail(error);
    Outputs out;
    if (!OpenOutputs(o, out, error)) return Fail(error);

    std::unique_ptr<CIce> ice = MakeMachine(words);
    // When the state file cannot be loaded, every staged output is discarded before failing.
    if (!o.loadStatePath.empty() && !LoadStateFile(*ice, o.loadStatePath, kModelCode, &error)) {
        for (CStagedOutput* file : {&out.dump, &out.trace, &out.bmp, &out.state})
            file->Discard();
        return Fail(error);
    }
    CTraceWriter tracer(out.trace);
    // A tracer is handed over only when a trace output is open.
    RunOutcome outcome = CScriptedRun(*ice, script, out.trace.IsOpen() ? &tracer : nullptr).Run();
    if (!o.quiet)
        for (const std::string& notice : outcome.notices)
            Say(notice);
    // The stop is reported even with quiet, which silences only the notices.
    if (outcome.stopped) ReportStop(*ice, outcome);

    int code = outcome.stopped ? kRunStopped : kRunOk;
    if (out.bmp.IsOpen()) {
        std::string bmp;
        CBuf lit;
        // The lit segments come from the machine's LCD rows as they stand after the run.
        BuildLitSegments([&ice](int page, uint32_t* cells) { ice->GetLcdRow(page, cells); }, lit);
        if (lcd.RenderBmp(lit, bmp, error)) {
            out.bmp.Write(bmp);
        } else {
            // A BMP that cannot be rendered makes the result kRunFailed, but the dump and state
            // outputs are still written.
            code = Fail(StrFormat("no LCD picture written: %s", error.c_str()));
            out.bmp.Discard();
        }
    }
    if (out.dump.IsOpen()) out.dump.Write(StateDumpJson(*ice, outcome));
    if (out.state.IsOpen()) {
        std::vector<uint8_t> bytes = EncodeMachineState(*ice, kModelCode);
        out.state.Write(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    // Every open output is committed even after an earlier commit fails; any failure makes the
    // result kRunFailed.
    for (CStagedOutput* file : {&out.dump, &out.trace, &out.bmp, &out.state})
        if (file->IsOpen() && !file->Commit())
            code = Fail(StrFormat("cannot write '%s'", file->Path().c_str()));
    return code;
}
