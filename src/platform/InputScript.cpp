/*
 * Turns a text script into a list of steps and plays them into the running engine as pointer, key
 * and text events. Parsing checks the whole script before anything is played. In each input phase,
 * playback first releases what the previous frame pressed, then works through the steps until one
 * needs a frame to itself or a wait is still running. A screenshot is only requested there and is
 * taken in the drawing phase. Without an interface system nothing is injected, but the script
 * still advances.
 */
#include "platform/InputScript.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/scene2d/Screen.h"
#include "platform/ui/UiSystem.h"

namespace dr {

namespace {

// Works on a lower-cased copy, so "Space" and "SPACE" are the same key. The cast to unsigned char
// is needed because tolower() is undefined for negative values.
std::optional<dr::Key> KeyByName(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const std::pair<const char*, dr::Key> named[] = {
        {"left", Key::Left},     {"right", Key::Right},         {"up", Key::Up},
        {"down", Key::Down},     {"space", Key::Space},         {"enter", Key::Enter},
        {"escape", Key::Escape}, {"backspace", Key::Backspace}, {"tab", Key::Tab},
        {"shift", Key::LeftShift}, {"back", Key::Back},
    };
    for (auto& [n, k] : named)
        if (name == n) return k;
    // Counts on the letters being consecutive in the enum: "c" gives Key::A + 2. The digits and
    // function keys below rely on the same.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return static_cast<dr::Key>(static_cast<int>(Key::A) + (name[0] - 'a'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<dr::Key>(static_cast<int>(Key::Digit0) + (name[0] - '0'));
    // A lone "f" was already taken as a letter. "f12" reads 12 and gives Key::F1 + 11; "f13" is
    // out of range and "f1x" fails because the number must reach the end of the name.
    if (name.size() >= 2 && name[0] == 'f') {
        int n = 0;
        auto r = std::from_chars(name.data() + 1, name.data() + name.size(), n);
        if (r.ec == std::errc{} && r.ptr == name.data() + name.size() && n >= 1 && n <= 12)
            return static_cast<dr::Key>(static_cast<int>(Key::F1) + n - 1);
    }
    return std::nullopt;
}

// The whole word must be a number, so "1.5s" fails, as does a line with no word left. from_chars
// ignores the locale, so the decimal separator is a point everywhere.
bool ReadNumber(std::istringstream& in, double& out) {
    std::string word;
    if (!(in >> word)) return false;
    auto r = std::from_chars(word.data(), word.data() + word.size(), out);
    return r.ec == std::errc{} && r.ptr == word.data() + word.size();
}

// Converted when the step is played, with the size of that moment, so one script fits different
// screens: 0.5 0.8 on 1000 by 500 pixels becomes 500, 400.
Vec2 ToPixels(Vec2 fraction, const Engine& engine) {
    (void)engine;
    const Vec2 size = Screen::size();
    return {fraction.x * size.x, fraction.y * size.y};
}

}  // namespace

// Stops at the first bad line and drops the steps read so far, so a caller gets a complete script
// or none.
std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    InputScript script;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Skipped lines count too, so the number in an error matches the line in the file.
        ++number;
        std::istringstream in(line);
        std::string command;
        // Extraction skips leading blanks: a blank line yields no word, and an indented '#' still
        // starts a comment.
        if (!(in >> command) || command[0] == '#') continue;
        Step step;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        // Consumes words from the line in order, the pointer first when the command has one. `tap`
        // has none and gets pointer 1, the first finger. The step is filled in only after all
        // values pass.
        auto point = [&](bool withPointer) -> bool {
            double p = 1, x = 0, y = 0;
            if (withPointer && (!ReadNumber(in, p) || p < 0 || p > 15)) return false;
            if (!ReadNumber(in, x) || !ReadNumber(in, y)) return false;
            if (x < 0 || x > 1 || y < 0 || y > 1) return false;
            step.pointer = static_cast<int>(p);
            step.at = {static_cast<float>(x), static_cast<float>(y)};
            return true;
        };
        // Takes the remainder of the line without its leading blanks but with inner spaces kept,
        // so object and file names may contain spaces. Gives an empty string when nothing follows.
        auto rest = [&] {
            std::string r;
            std::getline(in >> std::ws, r);
            return r;
        };
        if (command == "wait") {
            step.kind = Step::Kind::Wait;
            if (!ReadNumber(in, step.seconds) || step.seconds < 0) return fail("wait takes seconds, 0 or more");
        } else if (command == "tap" || command == "down" || command == "move" || command == "up") {
            step.kind = command == "tap"    ? Step::Kind::Tap
                        : command == "down" ? Step::Kind::Down
                        : command == "move" ? Step::Kind::Move
                                            : Step::Kind::Up;
            if (!point(command != "tap")) return fail(command + " takes " + (command == "tap" ? "" : "a pointer 0-15 and ") +
                                                       "x y as fractions of the screen");
        } else if (command == "tap-object") {
            step.kind = Step::Kind::TapObject;
            step.argument = rest();
            if (step.argument.empty()) return fail("tap-object takes an object name");
        } else if (command == "key" || command == "keydown" || command == "keyup") {
            step.kind = command == "key" ? Step::Kind::Key : command == "keydown" ? Step::Kind::KeyDown : Step::Kind::KeyUp;
            std::string name;
            in >> name;
            auto key = KeyByName(name);
            if (!key) return fail("unknown key '" + name + "'");
            step.key = *key;
        } else if (command == "text") {
            step.kind = Step::Kind::Text;
            step.argument = rest();
        } else if (command == "screenshot") {
            step.kind = Step::Kind::Screenshot;
            step.argument = rest();
            if (step.argument.empty()) return fail("screenshot takes a file name");
        } else if (command == "quit") {
            step.kind = Step::Kind::Quit;
        } else {
            return fail("unknown command '" + command + "'");
        }
        script.steps_.push_back(std::move(step));
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read script " + file.string();
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto script = Parse(text.str(), error);
    if (!script) error = file.string() + ": " + error;
    return script;
}

// In the switch, `break` goes on to the next step within the same frame, while `return` leaves the
// rest for the next call. That choice decides which steps may share a frame.
void InputScript::ProcessInput(Engine& engine) {
    ui::UiSystem* ui = ui::UiSystem::Of(engine);
    // What was pressed last frame is let go now, so a tap is a press and a release.
    for (dr::Key key : pendingKeyUps_)
        if (ui) ui->InjectKey(key, false);
    pendingKeyUps_.clear();
    for (auto& [pointer, at] : pendingPointerUps_)
        if (ui) ui->InjectPointer(pointer, ui::PointerPhase::Up, at);
    pendingPointerUps_.clear();

    // Waits are measured in game time, so a run that goes faster than real time plays the same
    // script.
    const double now = engine.clock().gameTime;
    while (next_ < steps_.size()) {
        // A negative value means no wait is running; otherwise it is the game time at which the
        // wait ends. A `wait 1.5` met at 10.0 holds the script until 11.5, with 1e-9 of tolerance
        // for rounding.
        if (waitUntil_ >= 0) {
            if (now + 1e-9 < waitUntil_) return;
            waitUntil_ = -1;
        }
        // The index moves on before the step runs, so a case that returns, or a tap that fails, is
        // not played again.
        const Step& step = steps_[next_++];
        switch (step.kind) {
            // The loop tests this deadline at once, so `wait 0` lets the next step run in the same
            // frame.
            case Step::Kind::Wait: waitUntil_ = now + step.seconds; break;
            case Step::Kind::Tap:
                if (ui) {
                    const Vec2 at = ToPixels(step.at, engine);
                    ui->InjectPointer(step.pointer, ui::PointerPhase::Down, at);
                    // The release keeps the pixel position of the press, so both hit the same
                    // point even if the screen size changes in between.
                    pendingPointerUps_.emplace_back(step.pointer, at);
                }
                return;   // one tap per frame
            // These share a frame with the steps after them, so several fingers can go down or
            // move together.
            case Step::Kind::Down:
            case Step::Kind::Move:
            case Step::Kind::Up:
                if (ui)
                    ui->InjectPointer(step.pointer,
                                      step.kind == Step::Kind::Down   ? ui::PointerPhase::Down
                                      : step.kind == Step::Kind::Move ? ui::PointerPhase::Move
                                                                      : ui::PointerPhase::Up,
                                      ToPixels(step.at, engine));
                break;
            case Step::Kind::TapObject: {
                // A missing object, a missing interface system or a refused tap is logged, and the
                // script carries on with the next step.
                SceneObject* target = engine.Find(step.argument);
                if (!target || !ui || !ui->InjectTap(*target))
                    Log::Errorf("script: no interface object '{}' on the screen to tap", step.argument);
                return;
            }
            case Step::Kind::Key:
                if (ui) ui->InjectKey(step.key, true);
                // Released at the start of the next call; returning here puts a frame between
                // press and release, so the key is down for that frame.
                pendingKeyUps_.push_back(step.key);
                return;
            case Step::Kind::KeyDown:
                if (ui) ui->InjectKey(step.key, true);
                break;
            case Step::Kind::KeyUp:
                if (ui) ui->InjectKey(step.key, false);
                break;
            case Step::Kind::Text:
                if (ui) ui->InjectText(step.argument);
                break;
            // Returning keeps later steps from acting before Draw() has handled the request.
            case Step::Kind::Screenshot: pendingScreenshot_ = step.argument; return;
            case Step::Kind::Quit: engine.RequestQuit(); return;
        }
    }
}

void InputScript::Draw(Engine&) {
    if (!pendingScreenshot_) return;
    // Calling an empty std::function would throw, so it is tested first; a runner that set no
    // handler counts as a failed screenshot.
    if (!takeScreenshot || !takeScreenshot(*pendingScreenshot_)) {
        ++failedScreenshots_;
        Log::Errorf("script: screenshot {} could not be written", pendingScreenshot_->string());
    } else {
        Log::Debugf("script: screenshot {}", pendingScreenshot_->string());
    }
    // Cleared after a failure too, so each request is tried once and finished() can become true.
    pendingScreenshot_.reset();
}

}  // namespace dr
