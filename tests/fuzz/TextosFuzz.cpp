// The fuzz input is a text file (Textos/textos-<code>.xml) read through the engine's resources.
// A broken file keeps the previous table; lookups answer a text or none.
#include <string>

#include "FuzzSupport.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "toolkit/Textos.h"

using Quillfen::Textos::Textos;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    inward::fuzz::QuietLogs();
    // One engine for the whole run, as the game has: its resources' root is the scratch folder.
    static engine::Engine* const engine = [] {
        auto* created = new engine::Engine();
        created->Use<engine::Resources>().setRoot(inward::fuzz::ScratchFolder());
        return created;
    }();
    (void)engine;

    const auto file = inward::fuzz::ScratchFolder() / "Textos" / "textos-fz.xml";
    if (!inward::fuzz::WriteBytes(file, inward::fuzz::AsText(data, size))) inward::fuzz::Fail("cannot write the scratch file");
    Textos::init("fz", "Textos/textos-fz");

    // Keys the game looks up, keys the seeds hold, and one that no file has.
    for (const char* key : {"txtJugar", "subtitle_1", "bolas", "creditos", "", "no_such_key"})
        (void)Textos::getText(key, {{"n", "3"}, {"m", "%n%"}, {"", "x"}});
    (void)Textos::count();
    return 0;
}
