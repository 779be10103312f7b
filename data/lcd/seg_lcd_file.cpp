// Loading and saving ".SegLcd" files.
#include "data/container/gen_file.h"
#include "data/container/kind_file.h"
#include "data/container/tag_buf_list.h"
#include "data/lcd/seg_lcd.h"
#include "util/platform.h"
#include "util/strfmt.h"

namespace {
constexpr const char* kVersion = "V00";
}  // namespace

int CSegLcdDatSet::Load(CGenFile& file, const char* label) {
    CTagBufLst list;
    // Each failure returns 0 before LoadFromTagList, which is what empties the set, so a bad file
    // leaves the set as it was.
    switch (ReadKindFile(file, kFileKind, label, list)) {
        case EKindRead::Ok:
            break;
        case EKindRead::WrongKind:
            ShowError("Not SegLcd File !");
            return 0;
        case EKindRead::NoSection:
            ShowError(StrFormat("file label '%s' not found", label));
            return 0;
        case EKindRead::BadList:
            ShowError("read data failed !");
            return 0;
    }
    return LoadFromTagList(list);
}

int CSegLcdDatSet::Load(const std::string& path, const char* label) {
    CGenFile file;
    // An unopenable or unreadable file returns 0 without a message from this code.
    if (!file.OpenRead(path, 0, 0) || !file.LoadWholeFile()) return 0;
    return Load(file, label);
}

int CSegLcdDatSet::Save(CGenFile& file, const char* label) const {
    // The tag list is built afresh on each save and freed when the call returns; the version text
    // written is "V00".
    return WriteKindFile(file, kFileKind, kVersion, label, *BuildTagList());
}

// The same list as the CGenFile form, written to path; report goes to SaveKindFile.
int CSegLcdDatSet::Save(const std::string& path, const char* label, int report) const {
    return SaveKindFile(path, kFileKind, kVersion, label, *BuildTagList(), report);
}
