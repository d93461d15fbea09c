#include "platform/render/BoxBlur.h"

#include <algorithm>
#include <cmath>

namespace dr {
namespace {

constexpr int kPasses = 3;
/// From this sigma on (pixels) the blur runs on a copy reduced by about sigma / 2 in each
/// direction: the reduction's own softening is then a small part of the blur.
constexpr float kReduceFromSigma = 4.0f;
constexpr int kMaxReduction = 16;

/// Variance of a box that weighs the ri samples either side fully and the next one on each
/// side by `fraction`.
double BoxVariance(int ri, double fraction) {
    const double m = ri;
    const double sumSquares = m * (m + 1) * (2 * m + 1) / 6;
    return (2 * sumSquares + 2 * fraction * (m + 1) * (m + 1)) / (2 * m + 1 + 2 * fraction);
}

/// The box radius (whole part and fraction) whose three passes give variance sigma².
void RadiusFor(float sigma, int& ri, float& fraction) {
    const double target = static_cast<double>(sigma) * sigma / kPasses;
    double lo = 0, hi = 3.0 * sigma + 2;
    for (int i = 0; i < 40; ++i) {
        const double mid = 0.5 * (lo + hi);
        const int whole = static_cast<int>(mid);
        if (BoxVariance(whole, mid - whole) < target) lo = mid;
        else hi = mid;
    }
    ri = static_cast<int>(lo);
    fraction = static_cast<float>(lo - ri);
}

/// Three box passes over the `n` RGBA samples in scratch.line, in place. Each pass first copies
/// the line into scratch.work with `pad` repeated end samples on both sides, so the running
/// sums need no bounds checks.
void BlurLine(int n, int ri, float fraction, BlurScratch& scratch) {
    const int pad = ri + 1;
    const float norm = 1.0f / (2.0f * static_cast<float>(ri) + 1.0f + 2.0f * fraction);
    float* line = scratch.line.data();
    float* padded = scratch.work.data();
    for (int pass = 0; pass < kPasses; ++pass) {
        for (int i = 0; i < pad; ++i)
            for (int c = 0; c < 4; ++c) {
                padded[i * 4 + c] = line[c];
                padded[(pad + n + i) * 4 + c] = line[(n - 1) * 4 + c];
            }
        std::copy(line, line + n * 4, padded + pad * 4);
        for (int c = 0; c < 4; ++c) {
            const float* p = padded + pad * 4 + c;  // p[k * 4] is sample k, for k in -pad .. n + pad - 1
            float sum = 0;
            for (int k = -ri; k <= ri; ++k) sum += p[k * 4];
            for (int i = 0; i < n; ++i) {
                line[i * 4 + c] = (sum + fraction * (p[(i - ri - 1) * 4] + p[(i + ri + 1) * 4])) * norm;
                sum += p[(i + ri + 1) * 4] - p[(i - ri) * 4];
            }
        }
    }
}

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); }

/// The blur itself, on the picture as it is.
void BlurDirect(std::uint8_t* pixels, int width, int height, int pitchBytes, float sigma, BlurScratch& scratch) {
    int ri = 0;
    float fraction = 0;
    RadiusFor(sigma, ri, fraction);
    if (ri == 0 && fraction < 1e-4f) return;

    const std::size_t longest = static_cast<std::size_t>(std::max(width, height));
    const std::size_t padded = (longest + 2 * static_cast<std::size_t>(ri + 1)) * 4;
    if (scratch.line.size() < longest * 4) scratch.line.resize(longest * 4);
    if (scratch.work.size() < padded) scratch.work.resize(padded);

    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitchBytes;
        for (int i = 0; i < width * 4; ++i) scratch.line[i] = row[i];
        BlurLine(width, ri, fraction, scratch);
        for (int i = 0; i < width * 4; ++i) row[i] = ToByte(scratch.line[i]);
    }
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* p = pixels + static_cast<std::ptrdiff_t>(y) * pitchBytes + x * 4;
            for (int c = 0; c < 4; ++c) scratch.line[y * 4 + c] = p[c];
        }
        BlurLine(height, ri, fraction, scratch);
        for (int y = 0; y < height; ++y) {
            std::uint8_t* p = pixels + static_cast<std::ptrdiff_t>(y) * pitchBytes + x * 4;
            for (int c = 0; c < 4; ++c) p[c] = ToByte(scratch.line[y * 4 + c]);
        }
    }
}

}  // namespace

void BlurRgba(std::uint8_t* pixels, int width, int height, int pitchBytes, float sigma, BlurScratch& scratch) {
    if (!pixels || width <= 0 || height <= 0 || !(sigma > 0)) return;
    const int reduction = sigma < kReduceFromSigma ? 1 : std::min(kMaxReduction, static_cast<int>(sigma / 2));
    if (reduction <= 1 || width < 2 * reduction || height < 2 * reduction) {
        BlurDirect(pixels, width, height, pitchBytes, sigma, scratch);
        return;
    }

    // 1. Average blocks of reduction × reduction pixels (the last ones take what is left).
    const int k = reduction;
    const int w = (width + k - 1) / k, h = (height + k - 1) / k;
    scratch.reduced.resize(static_cast<std::size_t>(w) * h * 4);
    for (int by = 0; by < h; ++by)
        for (int bx = 0; bx < w; ++bx) {
            const int x0 = bx * k, y0 = by * k;
            const int x1 = std::min(width, x0 + k), y1 = std::min(height, y0 + k);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t* p = pixels + static_cast<std::ptrdiff_t>(y) * pitchBytes + x0 * 4;
                for (int x = x0; x < x1; ++x, p += 4)
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
            }
            const unsigned count = static_cast<unsigned>((x1 - x0) * (y1 - y0));
            std::uint8_t* out = &scratch.reduced[(static_cast<std::size_t>(by) * w + bx) * 4];
            for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
        }

    // 2. Blur the reduced copy by what is left after the block averaging and the linear
    //    scaling back (together about a variance of k² / 4).
    const float kf = static_cast<float>(k);
    const float rest = std::sqrt(std::max(0.0f, sigma * sigma - 0.25f * kf * kf)) / kf;
    BlurDirect(scratch.reduced.data(), w, h, w * 4, rest, scratch);

    // 3. Scale back up with linear filtering between block centres, in 1/256 steps. Per
    //    output column: the left block and the weight of the right one.
    const auto step = [&](int i, int count) {
        const float f = std::clamp((static_cast<float>(i) + 0.5f) / kf - 0.5f, 0.0f, static_cast<float>(count - 1));
        const int first = static_cast<int>(f);
        return std::pair{first, static_cast<int>((f - static_cast<float>(first)) * 256.0f + 0.5f)};
    };
    scratch.columns.resize(static_cast<std::size_t>(width) * 2);
    for (int x = 0; x < width; ++x) {
        const auto [x0, weight] = step(x, w);
        scratch.columns[x * 2] = x0;
        scratch.columns[x * 2 + 1] = weight;
    }
    for (int y = 0; y < height; ++y) {
        const auto [y0, ty] = step(y, h);
        const int y1 = std::min(h - 1, y0 + 1);
        const std::uint8_t* upper = &scratch.reduced[static_cast<std::size_t>(y0) * w * 4];
        const std::uint8_t* lower = &scratch.reduced[static_cast<std::size_t>(y1) * w * 4];
        std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitchBytes;
        for (int x = 0; x < width; ++x) {
            const int x0 = scratch.columns[x * 2], tx = scratch.columns[x * 2 + 1];
            const int x1 = std::min(w - 1, x0 + 1);
            for (int c = 0; c < 4; ++c) {
                const int top = upper[x0 * 4 + c] * (256 - tx) + upper[x1 * 4 + c] * tx;
                const int bottom = lower[x0 * 4 + c] * (256 - tx) + lower[x1 * 4 + c] * tx;
                row[x * 4 + c] = static_cast<std::uint8_t>((top * (256 - ty) + bottom * ty + 32768) >> 16);
            }
        }
    }
}

}  // namespace dr
