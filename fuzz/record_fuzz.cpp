// The saved record's reader over arbitrary files: whatever the file holds, the campaign read back is one
// the game has (a side, a front, a level), the tank's fields are usable, and a battle to resume lies on the
// map.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzInput.h"
#include "game/GameState.h"
#include "game/SavedRecord.h"
#include "platform/RecordFile.h"

// fuzz-max-len: 256 (a record is 24 bytes, with room for longer damaged files).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    if (!fuzz::storeInput(kRecordFileName, data, size)) return 0;
    ByteArray record = allocByte(kRecordBytes);
    const int32_t got = readRecordFile(fuzz::inputPath(kRecordFileName), record.data(), kRecordBytes);
    // A longer file is not a record at all.
    if (static_cast<size_t>(got) != (size <= 24 ? size : 0)) __builtin_trap();
    const RecordedCampaign campaign = readRecordedCampaign(record, got);
    if (campaign.side < 1 || campaign.side > 3 || campaign.front < 0 || campaign.front > 11) __builtin_trap();
    if (campaign.difficulty < 0 || campaign.difficulty > 2 || recordField(record, kFieldDamage) > 49) __builtin_trap();
    const int32_t rounds = recordField(record, kFieldRounds);
    const int32_t fuel = recordField(record, kFieldFuel);
    if (campaign.refused.field == nullptr && (rounds > 99 || fuel > 41)) __builtin_trap();
    const int32_t x = recordField(record, kFieldX) << 15;
    const int32_t z = recordField(record, kFieldZ) << 15;
    if (x != 0 && !insideMap(x, z)) __builtin_trap();
    // A battle to resume has enemies to destroy and fuel to drive with.
    if (x != 0 && (recordField(record, kFieldEnemies) < 1 || fuel < 1)) __builtin_trap();
    deleteByte(record);
    return 0;
}
