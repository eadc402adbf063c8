#pragma once
// Fixed depths of the things that lie on the road (lower is drawn on top).
// The street tiles are at bg_depth (300); whatever stands on the street
// (zombies, the player, mailboxes, bins, bottles, mines) sits at about -y,
// so everything here with a positive depth lies under all of them:
//   paper 6 > manhole 5 > crater 4 (or a paper's depth - 1 over one)
//   > blood pool 3 > chunk 1 = brains over a pool (pool - 2) > can 0.
// Chunks fly at ground level so the pools they lay (2 below them) lie under
// zombies and the player. Bottle shards fly over the whole street, under
// the fade overlay and the HUD.
namespace mv {

inline constexpr double kPaperDepth = 6;
inline constexpr double kManholeDepth = 5;
// Craters lie on the road, below anything standing on it.
inline constexpr double kCraterDepth = 4;
inline constexpr double kChunkDepth = 1;
inline constexpr double kCansDepth = 0;
inline constexpr double kShardDepth = -700;
// A pool or brains lies this far below the chunk that lays it.
inline constexpr double kGoreBelowChunk = 2;

}  // namespace mv
