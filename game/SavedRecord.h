// The saved game record: twelve 16-bit fields, low byte first, holding the campaign, the sound switch, the
// player's tank and the position of an interrupted battle; the rules for reading one back.
#pragma once
#include <cstdint>

#include "runtime/Array.h"

namespace korvane {

constexpr int32_t kRecordBytes = 24;

// Field indices.
constexpr int32_t kFieldSide = 0;
constexpr int32_t kFieldFront = 1;
constexpr int32_t kFieldDifficulty = 2;
constexpr int32_t kFieldEnemies = 3;
constexpr int32_t kFieldSoundOff = 5;
constexpr int32_t kFieldDamage = 7;
constexpr int32_t kFieldFuel = 8;
constexpr int32_t kFieldRounds = 9;
// The player's position in half world units (raw >> kFixedShift); x 0 means no battle to resume.
constexpr int32_t kFieldX = 10;
constexpr int32_t kFieldZ = 11;

// Field `index` (0..11) of a record of kRecordBytes bytes, 0..65535; 0 outside.
int32_t recordField(const ByteArray& record, int32_t index);
// Stores the low 16 bits of the value.
void putRecordField(ByteArray& record, int32_t index, int32_t value);

// The campaign a record holds, as the game applies it at start-up.
struct RecordedCampaign {
    int32_t side = 1;
    int32_t front = 0;
    int32_t difficulty = 0;
    int32_t enemies = 0;
    bool soundOff = false;
    // A field of the tank or the battle the game could not have saved; the record then holds a fresh tank
    // and no battle to resume.
    struct Refusal {
        const char* field = nullptr;
        int32_t value = 0;
        int32_t lowest = 0;
        int32_t highest = 0;
    };
    Refusal refused;
};

// Reads the campaign of a record of which `bytesRead` bytes came from the file, and mends the record in
// place. A short record, or one whose side or front the game does not have (garbage; a side of 0 among
// them), gives a new campaign: side 1 at front 0 with damage 40, fuel 20 and rounds 20. A battle position
// outside the map is not resumed; a damage above 49 reads as none. Enemies outside 1..the level's count,
// rounds above 99 or fuel above 41 units (or none in a battle to resume) give a fresh tank and no battle to
// resume, named in `refused`.
RecordedCampaign readRecordedCampaign(ByteArray& record, int32_t bytesRead);

// The tank's fuel in raw units as the record keeps it (whole units).
int32_t recordedFuel(const ByteArray& record);
// The record's fuel field for a tank's raw fuel: rounded to the nearest unit, and 1 for any fuel below that.
int32_t recordFuelUnits(int32_t fuel);

}  // namespace korvane
