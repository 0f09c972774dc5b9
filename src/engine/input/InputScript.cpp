/*
 * Reads an input script into a list of commands and plays it back frame by frame. Load reads the
 * file and passes its text to Parse, which returns either a whole script or an error for the first
 * bad line, so no half-read script gets to run. Step then walks the list from next_, pushing
 * events into the input and handing other requests to the engine or the host's callbacks, until a
 * wait makes it give the frame back.
 */
#include "engine/input/InputScript.h"

#include <SDL_keyboard.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// Takes one word and accepts it only if all of it is a finite number: "1.5x" uses 3 of 4
// characters and fails, "nan" and "inf" fail the finite check, and std::stof throws when there is
// no number or it is out of range.
bool ReadFloat(std::istringstream& in, float& out) {
    std::string word;
    if (!(in >> word)) return false;
    try {
        std::size_t used = 0;
        out = std::stof(word, &used);
        return used == word.size() && std::isfinite(out);
    } catch (const std::exception&) {
        return false;
    }
}

// Goes through ReadFloat, so "3" and "3.0" both give 3 while "3.5" fails.
bool ReadInt(std::istringstream& in, int& out) {
    float f = 0.0f;
    if (!ReadFloat(in, f) || f != std::floor(f)) return false;
    out = static_cast<int>(f);
    return true;
}

// Scripts hold commands, not data: anything this long is no script.
constexpr std::uintmax_t kMaxScriptBytes = 4u * 1024u * 1024u;
// About a day of game time: a longer wait is a mistake, not a test.
constexpr double kMaxWaitSeconds = 86400.0;

bool KnownKey(const std::string& name) { return SDL_GetKeyFromName(name.c_str()) != SDLK_UNKNOWN; }

// Reading a word skips whitespace, so the \r of a Windows line ending does not count as extra
// text.
bool AtEnd(std::istringstream& in) {
    std::string rest;
    return !(in >> rest);
}

}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string& error) {
    InputScript script;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream in(raw);
        std::string verb;
        // Blank and comment-only lines are skipped after number has counted them, so error
        // messages keep the file's line numbers.
        if (!(in >> verb)) continue;
        Command c;
        c.line = number;
        bool ok = true;
        std::string what;
        if (verb == "wait") {
            float seconds = 0.0f;
            ok = ReadFloat(in, seconds) && seconds >= 0.0f && seconds <= kMaxWaitSeconds && AtEnd(in);
            c.kind = Command::Kind::Wait;
            // Rounded to the nearest frame: 0.5 s gives 30, 0.01 s gives 0.6 and so 1, 0.005 s
            // gives 0.3 and so 0.
            c.frames = static_cast<int>(std::lround(double(seconds) * 60.0));
        } else if (verb == "key") {
            std::string name;
            ok = bool(in >> what) && (what == "down" || what == "up");
            // Key names may hold spaces ("Keypad Enter"): the rest of the line is the name.
            std::getline(in, name);
            // The rest of the line still starts with the space after down or up and may end in \r;
            // both ends are trimmed, while spaces inside the name stay.
            const auto first = name.find_first_not_of(" \t\r");
            const auto last = name.find_last_not_of(" \t\r");
            name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
            ok = ok && !name.empty();
            // An unknown key gets its own message here; a missing name or a bad direction falls
            // through to the general one below.
            if (ok && !KnownKey(name)) {
                error = "line " + std::to_string(number) + ": unknown key \"" + name + "\"";
                return std::nullopt;
            }
            c.kind = Command::Kind::Event;
            c.event = InputEvent::Key(what == "down", name);
        } else if (verb == "pointer") {
            ok = bool(in >> what);
            c.kind = Command::Kind::Event;
            if (ok && what == "move") {
                float x = 0, y = 0;
                ok = ReadFloat(in, x) && ReadFloat(in, y) && AtEnd(in);
                c.event = InputEvent::PointerAt(x, y);
            } else if (ok && (what == "down" || what == "up")) {
                ok = AtEnd(in);
                c.event = InputEvent::Pointer(what == "down");
            } else {
                ok = false;
            }
        } else if (verb == "touch") {
            int id = 0;
            ok = bool(in >> what) && ReadInt(in, id);
            c.kind = Command::Kind::Event;
            if (ok && (what == "down" || what == "move")) {
                float fx = 0, fy = 0;
                ok = ReadFloat(in, fx) && ReadFloat(in, fy) && AtEnd(in);
                c.event = InputEvent::Touch(what == "down" ? InputEvent::Type::TouchDown : InputEvent::Type::TouchMove, id, fx, fy);
            } else if (ok && what == "up") {
                ok = AtEnd(in);
                c.event = InputEvent::Touch(InputEvent::Type::TouchUp, id);
            } else {
                ok = false;
            }
        } else if (verb == "pad") {
            int id = 0;
            std::string name;
            ok = bool(in >> what) && ReadInt(in, id);
            c.kind = Command::Kind::Event;
            if (ok && (what == "down" || what == "up")) {
                ok = bool(in >> name) && AtEnd(in);
                c.event = InputEvent::PadButton(what == "down", id, name);
            } else if (ok && what == "axis") {
                float value = 0;
                ok = bool(in >> name) && ReadFloat(in, value) && AtEnd(in);
                c.event = InputEvent::PadAxisValue(id, name, value);
            } else if (ok && what == "removed") {
                ok = AtEnd(in);
                c.event = {InputEvent::Type::PadRemoved, {}, id, {}};
            } else if (ok && what == "added") {
                ok = bool(in >> name) && AtEnd(in) && Input::IsPadFamily(name);
                c.event = InputEvent::PadConnected(id, name);
            } else {
                ok = false;
            }
        } else if (verb == "screenshot" || verb == "state") {
            ok = bool(in >> c.file) && AtEnd(in);
            c.kind = verb == "state" ? Command::Kind::State : Command::Kind::Screenshot;
        } else if (verb == "drawing") {
            // Both modes are checked here, so Step can treat whatever is not every-frame as
            // on-change.
            ok = bool(in >> c.file) && (c.file == "every-frame" || c.file == "on-change") && AtEnd(in);
            c.kind = Command::Kind::Drawing;
        } else if (verb == "section") {
            ok = bool(in >> c.file) && AtEnd(in);
            c.kind = Command::Kind::Section;
        } else if (verb == "quit") {
            ok = AtEnd(in);
            c.kind = Command::Kind::Quit;
        } else {
            ok = false;
        }
        // The branches above report failure through ok and meet here. raw has already lost its
        // comment, and trailing blanks are left out of the quoted text.
        if (!ok) {
            auto end = raw.find_last_not_of(" \t\r");
            error = "line " + std::to_string(number) + ": cannot read \"" + raw.substr(0, end == std::string::npos ? 0 : end + 1) + "\"";
            return std::nullopt;
        }
        script.commands_.push_back(std::move(c));
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file;
        return std::nullopt;
    }
    // The error_code form does not throw; when the size cannot be had, the limit is skipped and
    // the file is read anyway.
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (!ec && size > kMaxScriptBytes) {
        error = file + " is " + std::to_string(size) + " bytes, more than the " + std::to_string(kMaxScriptBytes) +
                " bytes a script may hold";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto script = Parse(text.str(), error);
    // Parse knows only the line, so the file name is put in front of its message.
    if (!script) error = file + ", " + error;
    return script;
}

void InputScript::Step(Input& input, Engine& engine, const FileRequest& screenshot, const FileRequest& state,
                       const FileRequest& section, const std::function<void(bool everyFrame)>& drawing) {
    // Counts the wait down before any command runs. After a wait of 2 frames set on frame 1, frame
    // 2 leaves 1 and returns, and frame 3 reaches 0 and goes on with the commands.
    if (waitFrames_ > 0 && --waitFrames_ > 0) return;
    while (next_ < commands_.size()) {
        // next_ moves on before the command runs, so after a wait the script resumes with the
        // command behind it.
        const Command& c = commands_[next_++];
        switch (c.kind) {
        case Command::Kind::Wait:
            waitFrames_ = c.frames;
            if (waitFrames_ > 0) return;
            break;
        case Command::Kind::Event:
            input.Push(c.event);
            break;
        case Command::Kind::Screenshot:
            // An empty std::function throws when called, so a command whose callback was not given
            // is passed over.
            if (screenshot) screenshot(c.file);
            break;
        case Command::Kind::State:
            if (state) state(c.file);
            break;
        case Command::Kind::Section:
            if (section) section(c.file);
            break;
        case Command::Kind::Drawing:
            if (drawing) drawing(c.file == "every-frame");
            break;
        case Command::Kind::Quit:
            engine.Quit();
            return;
        }
    }
}

}  // namespace engine
