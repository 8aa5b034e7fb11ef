/*
 * Owns one loaded sound's mixer samples and derives its short name from the path.
 */
#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

namespace engine {

AudioClip::AudioClip(std::string path, float length, Mix_Chunk* chunk)
    : path_(std::move(path)), length_(length), chunk_(chunk) {
    size_t slash = path_.find_last_of('/');
    size_t begin = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path_.find_last_of('.');
    // A dot in a folder name does not count: "v1.2/pop" gives "pop".
    size_t end = dot == std::string::npos || dot < begin ? path_.size() : dot;
    name_ = path_.substr(begin, end - begin);
}

AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

}  // namespace engine
