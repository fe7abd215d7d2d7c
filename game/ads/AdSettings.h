#pragma once
// Every advertising identifier of the game, in one place. These are
// placeholders of the right form: a store build puts the game's own
// identifiers here, and nothing else changes.
namespace ad_settings {

// The game's application, as the banners announce it.
inline constexpr const char* kApplicationId = "ca-app-pub-0000000000000000~0000000000";
// The application the rewarded advert announces: a test application, so a
// build never earns from its own developers' taps.
inline constexpr const char* kTestApplicationId = "ca-app-pub-0000000000000000~1111111111";

inline constexpr const char* kRewardedUnit = "ca-app-pub-0000000000000000/1000000001";
inline constexpr const char* kInterstitialUnit = "ca-app-pub-0000000000000000/1000000002";
inline constexpr const char* kTopBannerUnit = "ca-app-pub-0000000000000000/1000000003";
inline constexpr const char* kBottomBannerUnit = "ca-app-pub-0000000000000000/1000000004";

// The play screen's banner bands are this tall (top 0..160, bottom
// 1760..1920); a banner any taller would cover the menu button or the item
// bar.
inline constexpr float kBandHeight = 160;

}  // namespace ad_settings
