/*
 * Turns UTF-8 text into SDL textures and keeps them, keyed by text, rounded font size and weight.
 * A lookup finds a stored line or takes an open font, renders the glyphs to a surface, uploads it
 * as a texture and stores the result, even a failed one. Measuring shares the open fonts but makes
 * no texture. Fonts and lines are both capped and give up the least recently used, judged by a
 * counter that the end-of-frame call advances, so that call is due once per frame.
 */
#include "platform/render/SdlTextCache.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/Log.h"

#ifndef DRAGRACE_FONT_DIR
#define DRAGRACE_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace dr {
namespace {

constexpr const char* kRegularFont = DRAGRACE_FONT_DIR "/DejaVuSans.ttf";
constexpr const char* kBoldFont = DRAGRACE_FONT_DIR "/DejaVuSans-Bold.ttf";

/// Texts not drawn for this many frames (ten seconds at 60 frames a second) are dropped.
constexpr std::uint64_t kFramesKeptUnused = 600;
/// How often the cache looks for such texts, frames.
constexpr std::uint64_t kSweepEveryFrames = 60;
/// At most this many rendered texts are kept; enough for every speed and rpm digit string of
/// a race plus the menus.
constexpr std::size_t kMaxLines = 768;
/// Open font sizes kept at once (each holds its own glyph cache).
constexpr std::size_t kMaxFonts = 16;
/// Texts are measured at this font size and scaled: large enough that rounding is negligible.
constexpr int kMeasurePixelSize = 64;
constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 320;
/// Failures logged before the cache goes quiet about them.
constexpr int kMaxLoggedFailures = 8;

struct Key {
    std::string text;
    int pixelSize = 0;
    bool bold = false;
};

// A key that borrows its text, so a lookup builds no std::string; only a new entry pays for an
// owning Key.
struct KeyView {
    std::string_view text;
    int pixelSize = 0;
    bool bold = false;
};

// is_transparent here and in KeyEqual lets find() take a KeyView. Both overloads must hash alike,
// or a stored Key would not be found through its view, so the Key one forwards to the other.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(const KeyView& k) const {
        return std::hash<std::string_view>{}(k.text) ^ (static_cast<std::size_t>(k.pixelSize) * 0x9E3779B97F4A7C15ull) ^
               (k.bold ? 0x5bd1e995u : 0u);
    }
    std::size_t operator()(const Key& k) const { return (*this)(KeyView{k.text, k.pixelSize, k.bold}); }
};

struct KeyEqual {
    using is_transparent = void;
    static KeyView View(const Key& k) { return {k.text, k.pixelSize, k.bold}; }
    static KeyView View(const KeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        const KeyView x = View(a), y = View(b);
        return x.pixelSize == y.pixelSize && x.bold == y.bold && x.text == y.text;
    }
};

struct Entry {
    SdlTextCache::Line line;
    std::uint64_t lastUse = 0;
};

struct FontSlot {
    int pixelSize = 0;
    bool bold = false;
    TTF_Font* font = nullptr;
    std::uint64_t lastUse = 0;
};

bool ReadWholeFile(const char* path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

}  // namespace

struct SdlTextCache::State {
    SDL_Renderer* renderer = nullptr;
    bool ttfStarted = false;
    std::vector<std::uint8_t> regularBytes;
    std::vector<std::uint8_t> boldBytes;
    std::vector<FontSlot> fonts;
    std::unordered_map<Key, Entry, KeyHash, KeyEqual> lines;
    std::uint64_t frame = 0;
    std::string measureScratch;
    int loggedFailures = 0;

    // Call this right after the failing SDL call: SDL_GetError gives the latest message, and
    // another failure would replace it.
    void Failure(const char* what) {
        if (loggedFailures >= kMaxLoggedFailures) return;
        ++loggedFailures;
        Log::Errorf("text: {}: {}", what, SDL_GetError());
    }

    // The returned font belongs to the cache, and a later call may close it to make room, so use
    // it at once and do not store it.
    TTF_Font* FontFor(int pixelSize, bool bold) {
        for (FontSlot& slot : fonts) {
            if (slot.pixelSize == pixelSize && slot.bold == bold) {
                slot.lastUse = frame;
                return slot.font;
            }
        }
        std::vector<std::uint8_t>& bytes = bold ? boldBytes : regularBytes;
        if (bytes.empty()) return nullptr;
        if (fonts.size() >= kMaxFonts) {
            auto oldest = std::min_element(fonts.begin(), fonts.end(),
                                           [](const FontSlot& a, const FontSlot& b) { return a.lastUse < b.lastUse; });
            TTF_CloseFont(oldest->font);
            fonts.erase(oldest);
        }
        // The memory is not copied, so the byte vectors must not change while a font is open. The
        // 1 hands the source to SDL_ttf, which closes it even when opening fails.
        SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        TTF_Font* font = source ? TTF_OpenFontRW(source, 1, pixelSize) : nullptr;
        if (!font) {
            Failure("cannot open font");
            return nullptr;
        }
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT_SUBPIXEL);
        fonts.push_back({pixelSize, bold, font, frame});
        return font;
    }

    void DropLine(Entry& entry) {
        if (entry.line.texture) SDL_DestroyTexture(entry.line.texture);
        entry.line.texture = nullptr;
    }

    void DropOldest() {
        auto oldest = lines.begin();
        for (auto it = lines.begin(); it != lines.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        if (oldest != lines.end()) {
            DropLine(oldest->second);
            lines.erase(oldest);
        }
    }
};

SdlTextCache::SdlTextCache(SDL_Renderer* renderer) : state_(std::make_unique<State>()) {
    state_->renderer = renderer;
    // TTF_Init and TTF_Quit count their calls, so every cache can start and stop the library.
    if (TTF_Init() != 0) {
        state_->Failure("cannot start SDL_ttf");
        // ttfStarted stays false, so Ready() is false and the destructor does not call TTF_Quit
        // for a start that failed.
        return;
    }
    state_->ttfStarted = true;
    if (!ReadWholeFile(kRegularFont, state_->regularBytes)) Log::Errorf("text: cannot read font {}", kRegularFont);
    if (!ReadWholeFile(kBoldFont, state_->boldBytes)) {
        Log::Errorf("text: cannot read font {}; bold text uses the regular face", kBoldFont);
        // If the regular face could not be read either, this copy is empty and FontFor returns
        // null.
        state_->boldBytes = state_->regularBytes;
    }
}

// Destroy the cache before its renderer: SDL_DestroyRenderer frees the textures made from it, and
// these handles would then dangle. Fonts must be closed before TTF_Quit shuts the library down.
SdlTextCache::~SdlTextCache() {
    DropTextures();
    for (FontSlot& slot : state_->fonts) TTF_CloseFont(slot.font);
    state_->fonts.clear();
    if (state_->ttfStarted) TTF_Quit();
}

bool SdlTextCache::Ready() const { return state_->ttfStarted && !state_->regularBytes.empty(); }

int SdlTextCache::RenderedPixelSize(float pixelSize) {
    // The negated comparison also catches NaN, which ends here at the smallest size and never
    // reaches lround.
    if (!(pixelSize > kMinPixelSize)) return kMinPixelSize;
    if (!(pixelSize < kMaxPixelSize)) return kMaxPixelSize;
    // Sizes up to 64 stay as they are, then go in steps of 4, and above 160 in steps of 8: 101
    // gives 103 / 4 * 4 = 100, 102 gives 104, and 163 gives 167 / 8 * 8 = 160.
    int size = static_cast<int>(std::lround(pixelSize));
    // Large text is scaled a few per cent at most; this keeps a zooming camera from opening a
    // font and rendering every text again for every pixel of growth.
    if (size > 160) size = (size + 4) / 8 * 8;
    else if (size > 64) size = (size + 2) / 4 * 4;
    return std::clamp(size, kMinPixelSize, kMaxPixelSize);
}

// The pointer is good as long as its entry: growing the map does not move the entries, but a later
// Get may evict this one, and EndFrame or DropTextures may drop it.
const SdlTextCache::Line* SdlTextCache::Get(const char* text, std::size_t length, float pixelSize, bool bold) {
    if (!text || length == 0 || !Ready()) return nullptr;
    State& s = *state_;
    const int size = RenderedPixelSize(pixelSize);
    const KeyView view{std::string_view(text, length), size, bold};
    if (auto it = s.lines.find(view); it != s.lines.end()) {
        // A stored failure is refreshed too, so a bad text asked for every frame is not swept out
        // and rendered again.
        it->second.lastUse = s.frame;
        return it->second.line.texture ? &it->second.line : nullptr;
    }

    TTF_Font* font = s.FontFor(size, bold);
    if (!font) return nullptr;
    if (s.lines.size() >= kMaxLines) s.DropOldest();
    // White glyphs; each draw tints them with its own colour and opacity.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
    Entry entry;
    entry.lastUse = s.frame;
    entry.line.pixelSize = size;
    if (surface) {
        entry.line.texture = SDL_CreateTextureFromSurface(s.renderer, surface);
        entry.line.width = surface->w;
        entry.line.height = surface->h;
        SDL_FreeSurface(surface);
        if (entry.line.texture) {
            SDL_SetTextureBlendMode(entry.line.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.line.texture, SDL_ScaleModeLinear);
        } else {
            s.Failure("cannot make a text texture");
        }
    } else {
        s.Failure("cannot render text");
    }
    // A text that failed stays in the cache as empty, so it is not tried again every frame.
    auto [it, inserted] = s.lines.emplace(Key{std::string(view.text), size, bold}, entry);
    (void)inserted;
    return it->second.line.texture ? &it->second.line : nullptr;
}

float SdlTextCache::Measure(std::string_view text, float size, bool bold) {
    if (text.empty() || !(size > 0) || !Ready()) return 0;
    TTF_Font* font = state_->FontFor(kMeasurePixelSize, bold);
    if (!font) return 0;
    // The view need not end in NUL, which SDL_ttf requires; the kept string reuses its storage
    // between calls.
    state_->measureScratch.assign(text);
    int width = 0, height = 0;
    if (TTF_SizeUTF8(font, state_->measureScratch.c_str(), &width, &height) != 0) return 0;
    // A text 320 pixels wide at size 64 is 320 * 16 / 64 = 80 wide at size 16.
    return static_cast<float>(width) * size / static_cast<float>(kMeasurePixelSize);
}

void SdlTextCache::EndFrame() {
    State& s = *state_;
    ++s.frame;
    if (s.frame % kSweepEveryFrames != 0) return;
    for (auto it = s.lines.begin(); it != s.lines.end();) {
        // With a look every 60 frames, a text goes 601 to 660 frames after its last use: one last
        // fetched at frame 30 is kept at 600 (age 570) and dropped at 660 (age 630).
        if (s.frame - it->second.lastUse > kFramesKeptUnused) {
            s.DropLine(it->second);
            it = s.lines.erase(it);
        } else {
            ++it;
        }
    }
}

// The entries go too, so the next Get renders its text afresh. Fonts stay open, as they do not
// depend on the renderer.
void SdlTextCache::DropTextures() {
    for (auto& [key, entry] : state_->lines) state_->DropLine(entry);
    state_->lines.clear();
}

std::size_t SdlTextCache::Size() const { return state_->lines.size(); }

}  // namespace dr
