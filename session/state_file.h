// Machine state files: the whole state of a running calculator, to save and restore it.
//
// A state file is a data file of the project's container format: the file-kind header
// "OSTA" with the version text "1", then one top-level section "MachineState". Its tag
// buffer list holds one described unit "STATEDMS":
//   FormatVersion  uint32      the layout of the file (1)
//   ModelCode      string 32   the model whose firmware ran ("ZT_K318V")
//   ImageWords     uint32      the firmware image's length in words
//   ImageDigest    uint32 x 2  a 64-bit digest of the image (low half first)
// and inside it follows one section per component of the machine ("ice", "cpu", "memory",
// "registers", "lcd", "timer0", "timer1", "timer2", "clock", "keys"), each with one described
// unit "FIELDS" whose fields are the component's own (util/field_list.h). A 64-bit value is
// stored as two uint32 halves, low first.
//
//   EncodeStateFile / DecodeStateFile   the bytes of a file, both ways. Decoding checks the
//                                       structure (kind, sections, lists, descriptors and
//                                       their sizes) and refuses anything damaged.
//   SaveStateFile / LoadStateFile       a machine to and from a file. Loading also checks the
//                                       format version, the model code, the firmware image
//                                       and every field's range, and leaves the machine as
//                                       it was when anything does not fit. Errors are one
//                                       line that names the file and what was wrong.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "util/field_list.h"

class CIce;

inline constexpr uint32_t kStateFormatVersion = 1;

struct SStateFileInfo {
    uint32_t formatVersion = kStateFormatVersion;
    std::string modelCode;
    uint32_t imageWords = 0;
    uint64_t imageDigest = 0;
};

std::vector<uint8_t> EncodeStateFile(const SStateImage& image, const SStateFileInfo& info);
// False with a reason (without the file name) when the bytes are no intact state file.
bool DecodeStateFile(const uint8_t* bytes, size_t size, SStateImage& image, SStateFileInfo& info,
                     std::string* error);

// A 64-bit digest of a firmware image (FNV-1a over its words).
uint64_t ImageDigest(const uint16_t* words, size_t count);

// The state file of a machine, as bytes.
std::vector<uint8_t> EncodeMachineState(CIce& ice, const std::string& modelCode);
bool SaveStateFile(CIce& ice, const std::string& path, const std::string& modelCode,
                   std::string* error);
bool LoadStateFile(CIce& ice, const std::string& path, const std::string& modelCode,
                   std::string* error);
