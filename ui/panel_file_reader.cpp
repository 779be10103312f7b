/*
 * Reads a panel file. The path form opens and loads the whole file, then hands it to the CGenFile
 * form. That form reads the kind file's panel section and shows a message for each failure. It
 * fills out only on success, with the virtual keyboard's tags and a key map.
 */
#include "ui/panel_file_reader.h"

#include "data/container/gen_file.h"
#include "data/container/kind_file.h"
#include "data/container/tag_buf_list.h"
#include "data/panel/panel_file.h"
#include "ui/calc_panel_keys.h"
#include "util/platform.h"
#include "util/strfmt.h"

int ReadPanelFile(CGenFile& file, SPanelFileContent& out) {
    CTagBufLst list;
    switch (ReadKindFile(file, kPanelFileKind, kPanelSection, list)) {
        case EKindRead::Ok:
            break;
        case EKindRead::WrongKind:
            ShowPlain("Not CalPnl File !");
            return 0;
        case EKindRead::NoSection:
            ShowError(StrFormat("file label '%s' not found", kPanelSection));
            return 0;
        case EKindRead::BadList:
            ShowError("read data failed !");
            return 0;
    }
    // The reader starts from a fresh key map and keeps the stored one only when IsUsableKeyMap
    // accepts it, so an unusable tag falls back without a message.
    CBuf keyMap = NewKeyMap();
    if (const CTagBuf* tag = list.FindTag(kPanelKeyMapTag)) {
        CBuf stored;
        tag->CopyUnitsTo(stored);
        if (IsUsableKeyMap(stored)) keyMap = std::move(stored);
    }
    out.vkb = list.Extract(kPanelVkbChild, true, nullptr, true);
    out.keyMap = std::move(keyMap);
    return 1;
}

int ReadPanelFile(const std::string& path, SPanelFileContent& out) {
    CGenFile file;
    if (!file.OpenRead(path, 0, 0) || !file.LoadWholeFile()) return 0;
    return ReadPanelFile(file, out);
}
