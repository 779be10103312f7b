/*
 * Reads and writes a shape book as a kind file. Save builds the book's tag list and hands it to
 * WriteKindFile with the kind and the version text. Load reads the labelled section into a tag
 * list and passes it to CSbk::LoadFromTagList. Each public method clears the last message first,
 * and Fail records the text, appends the file's path and shows it only while messages are on.
 */
#include "data/shapes/sbk_file.h"

#include "data/container/gen_file.h"
#include "data/container/kind_file.h"
#include "data/container/tag_buf_list.h"
#include "data/shapes/sbk.h"
#include "util/platform.h"
#include "util/strfmt.h"

namespace {

std::string VersionText() {
    // kVersion 0 formats as "V00".
    return StrFormat("V%02d", CSbkFile::kVersion);
}

}  // namespace

// Returns 0 so that callers can return its result directly as the failure code.
int CSbkFile::Fail(const CGenFile& file, const std::string& text) {
    m_lastMessage = text;
    if (!file.Path().empty()) m_lastMessage += " - '" + file.Path() + "'";
    if (m_showMessages) ShowError(m_lastMessage);
    return 0;
}

int CSbkFile::Save(CGenFile& file, const CSbk& sbk, const char* fileLabel) {
    m_lastMessage.clear();
    Progress(10);
    // When the write fails, progress stops at 10.
    if (!WriteKindFile(file, kFileKind, VersionText().c_str(), fileLabel, *sbk.BuildTagList()))
        return 0;
    Progress(100);
    return 1;
}

int CSbkFile::Save(const std::string& path, const CSbk& sbk, const char* fileLabel) {
    m_lastMessage.clear();
    CGenFile file;
    // An open failure is recorded without going through Fail, so no box is shown here and no path
    // is appended.
    if (!file.OpenWrite(path, 0, m_showMessages)) {
        m_lastMessage = StrFormat("Failed to create '%s' !", path.c_str());
        return 0;
    }
    if (!Save(file, sbk, fileLabel)) {
        // Close, whose result is returned, runs only after a full write.
        file.Abandon();
        return 0;
    }
    return file.Close();
}

int CSbkFile::Load(CGenFile& file, CSbk& sbk, const char* fileLabel, std::optional<int32_t> num,
                   std::string* version) {
    m_lastMessage.clear();
    Progress(10);
    // The book is reset before reading, so a failure below leaves it empty rather than holding its
    // old contents.
    sbk.Reset();
    CTagBufLst list;
    switch (ReadKindFile(file, kFileKind, fileLabel, list, version, num)) {
        case EKindRead::Ok:
            break;
        case EKindRead::WrongKind:
            return Fail(file, "Not SBK file !");
        case EKindRead::NoSection: {
            std::string text = StrFormat("Label '%s' ", fileLabel);
            // With label "Keys" and num 7 the text reads: Label 'Keys' with number 7 not found.
            if (num) text += StrFormat("with number %d ", *num);
            return Fail(file, text + "not found");
        }
        case EKindRead::BadList:
            return Fail(file, "read data failed !");
    }
    // Once the section has been read, this step reports no failure, so the load returns 1.
    sbk.LoadFromTagList(list);
    Progress(100);
    return 1;
}

int CSbkFile::Load(const std::string& path, CSbk& sbk, const char* fileLabel,
                   std::optional<int32_t> num, std::string* version) {
    m_lastMessage.clear();
    CGenFile file;
    if (!file.OpenRead(path, 0, m_showMessages)) {
        m_lastMessage = StrFormat("Failed to open '%s' !", path.c_str());
        return 0;
    }
    // The whole file is read into memory before parsing, and a failed read reports the path.
    if (!file.LoadWholeFile()) return Fail(file, "read data failed !");
    return Load(file, sbk, fileLabel, num, version);
}
