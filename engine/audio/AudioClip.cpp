/*
 * Takes over the decoded samples and derives the clip's trace name and peak once, at construction.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string path, int rate, std::vector<float> samples)
    : path_(std::move(path)), rate_(rate), samples_(std::move(samples)) {
    size_t slash = path_.find_last_of('/');
    // "sounds/pop.wav" gives "pop". A dot inside a folder name lies before `begin` and is not
    // taken for an extension.
    size_t begin = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path_.find_last_of('.');
    size_t end = dot == std::string::npos || dot < begin ? path_.size() : dot;
    name_ = path_.substr(begin, end - begin);
    for (float s : samples_) peak_ = std::max(peak_, std::fabs(s));
}

}  // namespace engine
