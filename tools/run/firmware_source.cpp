/*
 * Gets the instruction words for a run. They come either from the raw bytes of a file or, for a
 * model folder, from the firmware container once it is unwrapped. In the model case the start-up
 * config reading may then replace the image. LoadFirmwareWords chooses the source by whether
 * modelDir is set, refuses images shorter than two bytes and converts the bytes to words with
 * ImageWords. Each failure returns 0 with a reason in error.
 */
#include "tools/run/firmware_source.h"

#include <filesystem>

#include "app/firmware_container.h"
#include "app/ini_file.h"
#include "app/startup_config.h"
#include "core/ice.h"
#include "tools/run/message_capture.h"
#include "tools/run/model_files.h"
#include "tools/run/run_options.h"
#include "util/file_bytes.h"
#include "util/strfmt.h"

namespace {

int ReadRawImage(const std::string& path, CBuf& image, std::string& error) {
    switch (ReadFileBytes(path, image)) {
        case FileRead::Ok:
            return 1;
        case FileRead::OpenFailed:
            error = StrFormat("cannot open '%s'", path.c_str());
            break;
        case FileRead::ReadFailed:
            error = StrFormat("cannot read '%s'", path.c_str());
            break;
        case FileRead::TooLarge:
            error = StrFormat("'%s' is too large (2 GiB or more)", path.c_str());
            break;
    }
    return 0;
}

int ReadModelImage(const std::string& dir, CBuf& image, std::string& error) {
    std::string container = ModelFile(dir, std::string(kModelCode) + kContainerSuffix);
    FirmwareLoad loaded;
    {
        // The container's own messages would repeat what the runner reports below.
        CMessageCapture quiet;
        // The braces end the capture before the result is turned into an error message, so the
        // installed platform is back in place for what follows.
        CScopedPlatform capture(quiet);
        loaded = LoadFirmwareContainer(container, image);
    }
    switch (loaded) {
        case FirmwareLoad::Ok:
            break;
        case FirmwareLoad::OpenFailed:
            error = StrFormat("cannot open the firmware container '%s'", container.c_str());
            return 0;
        case FirmwareLoad::ReadFailed:
            error = StrFormat("cannot read the firmware container '%s'", container.c_str());
            return 0;
        case FirmwareLoad::DecryptFailed:
            error = StrFormat("'%s' is not a firmware container (Can't decrypt the file)",
                              container.c_str());
            return 0;
    }
    // A missing or unreadable config file is skipped silently, and the image stays the
    // container's.
    CIni ini;
    if (CIniFile::Load(ModelFile(dir, kConfigFileName), ini)) {
        // The loader only checks that the BMP can be read; the panel size and picture kind are
        // ignored.
        auto loadPicture = [](PanelSize, PanelPicture, const std::string& path) {
            return BmpPictureReadable(path);
        };
        // The return value is not used; whether the image was replaced is up to ReadStartupConfig.
        ReadStartupConfig(ini, dir, image, loadPicture);
    }
    return 1;
}

}  // namespace

std::string ModelFile(const std::string& dir, const std::string& name) {
    return (std::filesystem::path(dir) / name).string();
}

int LoadFirmwareWords(const RunOptions& options, std::vector<uint16_t>& words, std::string& error) {
    CBuf image;
    // When both modelDir and imagePath are set, modelDir wins.
    bool model = !options.modelDir.empty();
    if (!(model ? ReadModelImage(options.modelDir, image, error)
                : ReadRawImage(options.imagePath, image, error)))
        return 0;
    // Fewer than two bytes cannot hold a single 16-bit word. The message depends on which source
    // was used.
    if (image.TotalBytes() < 2) {
        error = model ? "ICE Bin not loaded: the model's firmware image is empty"
                      : StrFormat("'%s' holds no instruction word", options.imagePath.c_str());
        return 0;
    }
    words = ImageWords(image.Data(), size_t(image.TotalBytes()));
    return 1;
}
