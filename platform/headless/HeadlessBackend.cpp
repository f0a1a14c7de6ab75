// The platform services for programs without a toolkit (the engine's tests, the games-file
// tools): images keep their size and are never painted, sounds are silent and there is no event
// loop to spin. Programs with the toolkit link its forms from platform/qt/ instead.
#include <memory>

#include "platform/LayerContents.h"
#include "platform/PlatformImage.h"
#include "platform/RunLoop.h"
#include "platform/SoundBackend.h"

namespace platform {

namespace {
class HeadlessImage : public PlatformImage {
public:
    HeadlessImage(int width, int height) : width(width), height(height) {}
    int Width() const override { return width; }
    int Height() const override { return height; }

private:
    int width;
    int height;
};
} // namespace

std::unique_ptr<PlatformImage> CreatePlatformImage(const std::uint8_t* pixels, int width,
                                                   int height, int rowBytes)
{
    if (pixels == nullptr || width < 1 || height < 1 || rowBytes < 4 * width)
        return nullptr;
    return std::make_unique<HeadlessImage>(width, height);
}

LayerContents ShareImage(const PlatformImage* image)
{
    if (image == nullptr)
        return nullptr;
    return std::make_shared<const HeadlessImage>(image->Width(), image->Height());
}

std::unique_ptr<SoundBackend> CreateSystemSoundBackend()
{
    return std::make_unique<SilentSoundBackend>();
}

// Nothing drives an event loop here: the wait ends at once, as it does before the toolkit's
// application exists.
void RunLoop::SpinWhile(const std::function<bool()>&, double) {}

} // namespace platform
