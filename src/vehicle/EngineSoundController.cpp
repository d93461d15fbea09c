#include "vehicle/EngineSoundController.h"

#include "platform/Engine.h"
#include "vehicle/EngineController.h"

namespace dr {

namespace {
constexpr const char* kPlayerTag = "Player";
constexpr float kRpmMax = 8000;
// Layer channels rank below the interface and the car's own sounds, in layer order.
constexpr int kFirstLayerPriority = 10;
}  // namespace

void EngineSoundController::BuildLayers(int layerCount, float rpmMax, float mixRatio, std::vector<EngineSound>& out) {
    out.clear();
    for (int i = 0; i < layerCount; ++i) {
        EngineSound s;
        s.volume = 0;
        s.pitch = 0;
        s.mixpoint = rpmMax / static_cast<float>(layerCount) * static_cast<float>(i + 1);
        s.startValue = out.empty() ? 0.0f : out.back().highValue;
        if (i < layerCount - 1) {
            s.lowValue = s.mixpoint * (1 - mixRatio);
            s.highValue = s.mixpoint * (1 + mixRatio);
        } else {
            s.lowValue = s.highValue = s.mixpoint;
        }
        out.push_back(s);
    }
}

float EngineSoundController::LayerPitch(std::span<const EngineSound> sounds, std::size_t i, float c) {
    if (i == 0) return c / kFirstLayerRecordedRpm;
    const float below = sounds[i - 1].lowValue;
    return (c - below) / (sounds[i].highValue - below) + 1;
}

float EngineSoundController::RecordedEngineSpeed(int layer, int layerCount, float rpmMax, float mixRatio) {
    std::vector<EngineSound> layers;
    BuildLayers(layerCount, rpmMax, mixRatio, layers);
    if (layer < 0 || layer >= layerCount) return 0;
    const float centre = layers[static_cast<std::size_t>(layer)].mixpoint;
    return centre / LayerPitch(layers, static_cast<std::size_t>(layer), centre);
}

void EngineSoundController::OnFirstFrame() { SetUp(); }

void EngineSoundController::SetUp() {
    ec = nullptr;
    if (SceneObject* player = engine().FindWithTag(kPlayerTag)) ec = player->GetComponent<EngineController>();
    rpmMax = kRpmMax;
    // There is one mixer; its master level is applied to every channel, these included.
    if (!mixer) mixer = &engine().mixer();

    const int n = static_cast<int>(engineSounds.size());
    BuildLayers(n, rpmMax, mixRatio, sounds);
    layerChannels.clear();
    for (int i = 0; i < n; ++i) {
        auto& channel = object().AddComponent<AudioSource>();
        channel.clip = engineSounds[static_cast<std::size_t>(i)];
        channel.loop = true;
        channel.SetVolume(0);
        channel.SetPitch(0);
        channel.priority = i + kFirstLayerPriority;
        channel.Play();   // silent until the engine turns
        layerChannels.emplace_back(&channel);
    }
}

void EngineSoundController::OnFrame() { SoundFormula(); }

void EngineSoundController::SoundFormula() {
    if (const EngineController* model = ec.Get()) currentRpm = model->rpm;
    const float c = currentRpm;
    const float r = mixRatio;
    const std::size_t n = sounds.size();

    // Not turning (or no number at all): every channel silent and held.
    if (!(c > 0)) {
        for (const Ref<AudioSource>& channel : layerChannels)
            if (AudioSource* source = channel.Get()) {
                source->SetVolume(0);
                source->SetPitch(0);
            }
        return;
    }

    for (std::size_t i = 0; i < n; ++i) {
        EngineSound& s = sounds[i];
        s.pitch = LayerPitch(sounds, i, c);
        if (s.startValue <= c && c <= s.lowValue) {
            s.volume = 1;
        } else if (s.lowValue < c && c < s.highValue && i + 1 < n) {
            // The crossfade with the layer above. The denominator holds the current engine speed,
            // so X is 1 - ((c - low) / (high - low))^2 only at the centre.
            const float m = s.mixpoint;
            const float x = (2 * m * (1 - r) * c + (1 + r) * (3 * r - 1) * m * m - c * c) / (4 * r * r * c * c);
            s.volume = x;
            sounds[i + 1].volume = 1 - x;
        } else if (i > 0 && c < sounds[i - 1].lowValue) {
            s.volume = 0;
        } else if (i == 0 && c > s.highValue) {
            s.volume = 0;
        }
        // Otherwise the volume stays as set earlier this frame or in an earlier frame.
    }

    for (std::size_t i = 0; i < n && i < layerChannels.size(); ++i)
        if (AudioSource* source = layerChannels[i].Get()) {
            source->SetVolume(sounds[i].volume);
            source->SetPitch(sounds[i].pitch);
        }
}

}  // namespace dr
