#pragma once
// The ad network as the game sees it: initialise once, then load and show app-open,
// interstitial and rewarded ads, and banners. Every load reports exactly once (loaded or failed
// to load); every show reports opened, then exactly one of closed / failed to show; a rewarded
// ad may report its reward before it closes. A released ad reports nothing more. All callbacks
// arrive on the game thread, possibly before the call that caused them returns.

#include <functional>
#include <memory>
#include <string>

namespace eng {

// The kinds of ad the network serves.
enum class AdFormat { AppOpen, Interstitial, Rewarded, Banner };

// A short name of the format, for logs and scripts ("app-open", "interstitial", ...).
const char* adFormatName(AdFormat format);

// What a full-screen ad reports while it is shown.
struct FullScreenAdEvents {
    std::function<void()> opened;                                // the ad covers the screen
    std::function<void()> closed;                                // the viewer closed it
    std::function<void(const std::string& error)> failedToShow;  // it could not be shown
    std::function<void()> rewardEarned;                          // rewarded ads: watched to the end
};

// A loaded app-open, interstitial or rewarded ad.
class FullScreenAd {
  public:
    virtual ~FullScreenAd() = default;
    // The kind of this ad.
    virtual AdFormat format() const = 0;
    // Whether show() may be called now (loaded, not yet shown, not released).
    virtual bool canShow() const = 0;
    // Shows the ad; `events` report what happens to it.
    virtual void show(FullScreenAdEvents events) = 0;
    // Gives the ad back; it leaves the screen and reports nothing more.
    virtual void release() = 0;
};

// The answer to one full-screen load: exactly one of the two is called.
struct FullScreenLoad {
    std::function<void(std::shared_ptr<FullScreenAd> ad)> loaded;  // the ad is ready to show
    std::function<void(const std::string& error)> failed;          // no ad (no fill, error, ...)
};

// A banner's size in density-independent units.
struct BannerSize {
    static constexpr int kFullWidth = -1;  // width marker: as wide as the screen
    int width = kFullWidth;
    int height = 0;
};

// What a banner reports about its loads.
struct BannerEvents {
    std::function<void()> loaded;  // a banner is ready (may repeat on reloads)
    std::function<void(const std::string& error)> failed;  // the load failed
};

// A banner slot on the screen.
class BannerView {
  public:
    virtual ~BannerView() = default;
    // Starts loading; `events` report the outcome.
    virtual void load(BannerEvents events) = 0;
    // Puts the loaded banner on screen.
    virtual void show() = 0;
    // Takes it off the screen.
    virtual void hide() = 0;
    // Moves the slot to (x, y) dp from the screen's top-left corner, at `size` (the layout
    // changed: a resize, another window shape).
    virtual void place(BannerSize size, int x, int y) = 0;
    // Gives the slot back; it reports nothing more and hide/show do nothing.
    virtual void release() = 0;
    // The banner's size in screen pixels (0 before it has loaded).
    virtual float heightPixels() const = 0;
    virtual float widthPixels() const = 0;
};

class AdNetwork {
  public:
    virtual ~AdNetwork() = default;
    // Initialises the network; `done` is called once when it is ready.
    virtual void initialize(std::function<void()> done) = 0;
    // Loads one full-screen ad of `format` (not Banner) from the unit `unitId`.
    virtual void load(AdFormat format, const std::string& unitId, FullScreenLoad answer) = 0;
    // Makes a banner slot of `size` at (x, y) dp, measured from the screen's top-left corner.
    virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, BannerSize size,
                                                     int x, int y) = 0;
};

}  // namespace eng
