// VoiceBuilder: narrator lines "Voces/<line>_<take>" from the English subtitles: festival with the
// HTS voice (espeak-ng when festival fails), then a touch of room reverb with sox. Outside
// programs get fixed argument lists; the text goes through a file. Results are cached by a hash
// of everything that shapes them, so an unchanged line is never synthesised again.
#pragma once

#include "AssetSink.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace inward::assetgen {

struct VoiceJob {
    int line = 0;
    int take = 1;
    std::string text;
};

class VoiceBuilder {
public:
    static constexpr int kLines = 40;
    // Takes of each line: two for lines 5 to 9 and 26, one for the others.
    static int TakesOf(int line);
    // Jobs for every line 1..40 with a subtitle; missing texts are logged and skipped.
    static std::vector<VoiceJob> Jobs(const std::map<int, std::string>& subtitles);
    // Cache key of one take: text, take and the synthesis settings.
    static std::string KeyOf(const VoiceJob& job);

    VoiceBuilder(std::filesystem::path cacheDir, int jobs);
    // Builds every job into sink; returns the number of takes that could not be made.
    int Build(const std::vector<VoiceJob>& jobs, AssetSink& sink);

    // Runs argv (argv[0] looked up in PATH) and waits; true on exit status 0.
    static bool Run(const std::vector<std::string>& argv);

private:
    bool Synthesise(const VoiceJob& job, const std::filesystem::path& wav);
    std::filesystem::path cache_;
    int jobs_;
};

}  // namespace inward::assetgen
