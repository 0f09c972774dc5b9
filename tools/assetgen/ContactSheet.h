// ContactSheet: pages of thumbnails of every picture built, with their names, so that one look
// shows the whole art set ("contact_sheet.png", "contact_sheet_2.png", ...).
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace inward::assetgen {

class ContactSheet {
public:
    // pictures: (resource name, PNG path). Returns the pages written.
    static std::vector<std::filesystem::path> Write(const std::vector<std::pair<std::string, std::filesystem::path>>& pictures,
                                                    const std::filesystem::path& outDir, int jobs = 1);
};

}  // namespace inward::assetgen
