// The record's field rules, and the application's operations that load, fill and save it.
#include "game/SavedRecord.h"

#include <algorithm>

#include "game/App.h"
#include "game/Campaign.h"
#include "game/GameState.h"
#include "game/Tank.h"
#include "runtime/Diagnostic.h"
#include "runtime/Host.h"

namespace korvane {

namespace {

constexpr int32_t kFields = kRecordBytes / 2;
constexpr int32_t kLastFront = 11;
constexpr int32_t kMaxKeptDamage = 49;
// The most a tank carries: the supply truck tops rounds up to 99 and fuel to just under 40.5 units.
constexpr int32_t kMostRounds = 99;
constexpr int32_t kMostFuelUnits = 41;

// A new campaign's tank, with no battle to resume.
void putNewTank(ByteArray& record) {
    putRecordField(record, kFieldFuel, kFreshFuelUnits);
    putRecordField(record, kFieldRounds, kFreshRounds);
    putRecordField(record, kFieldDamage, kFreshDamage);
    putRecordField(record, kFieldX, 0);
}

// The first of the tank's and the battle's fields that the game could not have saved, or none.
RecordedCampaign::Refusal refusal(const ByteArray& record, int32_t difficulty, int32_t front) {
    const bool battle = recordField(record, kFieldX) != 0;
    const int32_t enemies = recordField(record, kFieldEnemies);
    const int32_t fuel = recordField(record, kFieldFuel);
    const int32_t rounds = recordField(record, kFieldRounds);
    const int32_t mostEnemies = enemiesToDestroy(difficulty, front);
    if (battle && (enemies < 1 || enemies > mostEnemies)) return {"enemies", enemies, 1, mostEnemies};
    if (fuel > kMostFuelUnits || (battle && fuel < 1)) return {"fuel", fuel, battle ? 1 : 0, kMostFuelUnits};
    if (rounds > kMostRounds) return {"rounds", rounds, 0, kMostRounds};
    return {};
}

bool isGarbage(const ByteArray& record) {
    const int32_t side = recordField(record, kFieldSide);
    return side < 1 || side > 3 || recordField(record, kFieldFront) > kLastFront;
}

}  // namespace

int32_t recordField(const ByteArray& record, int32_t index) {
    if (index < 0 || index >= kFields || record.length() < 2 * index + 2) return 0;
    return record[2 * index] | (record[2 * index + 1] << 8);
}

void putRecordField(ByteArray& record, int32_t index, int32_t value) {
    if (index < 0 || index >= kFields || record.length() < 2 * index + 2) return;
    record[2 * index] = static_cast<uint8_t>(value & 0xFF);
    record[2 * index + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

RecordedCampaign readRecordedCampaign(ByteArray& record, int32_t bytesRead) {
    RecordedCampaign campaign;
    if (bytesRead != kRecordBytes || isGarbage(record)) {
        // What was read stays in the record (reserved fields are written back as they came), but none of
        // it is applied: the game starts as a new one.
        if (bytesRead == kRecordBytes) {
            for (int32_t i = 0; i < record.length(); ++i) record[i] = 0;
        }
        putNewTank(record);
        return campaign;
    }
    campaign.side = recordField(record, kFieldSide);
    campaign.front = recordField(record, kFieldFront);
    const int32_t difficulty = recordField(record, kFieldDifficulty);
    campaign.difficulty = difficulty <= 2 ? difficulty : 0;
    campaign.enemies = recordField(record, kFieldEnemies);
    campaign.soundOff = recordField(record, kFieldSoundOff) != 0;
    if (recordField(record, kFieldDamage) > kMaxKeptDamage) putRecordField(record, kFieldDamage, 0);
    const int32_t x = recordField(record, kFieldX) << kFixedShift;
    const int32_t z = recordField(record, kFieldZ) << kFixedShift;
    if (!insideMap(x, z)) putRecordField(record, kFieldX, 0);
    // A battle resumed with what the game cannot produce would be won at once or never: it starts afresh.
    campaign.refused = refusal(record, campaign.difficulty, campaign.front);
    if (campaign.refused.field != nullptr) putNewTank(record);
    return campaign;
}

int32_t recordedFuel(const ByteArray& record) { return recordField(record, kFieldFuel) * kFixedOne; }

// Nearest whole unit: a quit and resume moves the fuel by half a unit at most, and a tank with any fuel
// left keeps at least one unit, so a resumed battle is never lost on the spot.
int32_t recordFuelUnits(int32_t fuel) {
    if (fuel <= 0) return 0;
    const int64_t units = (static_cast<int64_t>(fuel) + kFixedOne / 2) >> kFixedShift;
    return static_cast<int32_t>(std::clamp<int64_t>(units, 1, 0xFFFF));
}

void App::loadRecord() {
    m_record = allocByte(kRecordBytes);
    const int32_t got = host().readRecord(m_record.data(), kRecordBytes);
    const RecordedCampaign campaign = readRecordedCampaign(m_record, got);
    if (const RecordedCampaign::Refusal& r = campaign.refused; r.field != nullptr) {
        report("the saved game's %s %d lies outside %d..%d: its battle starts afresh", r.field, r.value, r.lowest,
               r.highest);
    }
    m_side = campaign.side;
    m_campaignPos = campaign.front;
    m_difficulty = campaign.difficulty;
    m_soundOff = campaign.soundOff ? 1 : 0;
}

int32_t App::getRecordField(int32_t index) { return recordField(m_record, index); }

void App::setRecordField(int32_t index, int32_t value) { putRecordField(m_record, index, value); }

void App::saveRecord() {
    if (m_battle) m_campaignPos = m_battle->m_campaignPos;
    setRecordField(kFieldSide, m_side);
    setRecordField(kFieldDifficulty, m_difficulty);
    if (m_battle) setRecordField(kFieldEnemies, m_battle->enemiesLeft());
    setRecordField(kFieldFront, m_campaignPos);
    setRecordField(kFieldSoundOff, m_soundOff != 0 ? 1 : 0);
    const Tank* tank = m_battle ? m_battle->m_playerTank.get() : nullptr;
    if (tank != nullptr) {
        // A value below zero would come back as a huge one.
        setRecordField(kFieldDamage, std::max(tank->m_damage, 0));
        setRecordField(kFieldFuel, recordFuelUnits(tank->m_fuel));
        setRecordField(kFieldRounds, std::max(tank->m_rounds, 0));
    }
    // Between battles the tank stands nowhere: the position of a battle to resume stays as the record has it.
    if (tank != nullptr && m_battle->inProgress()) {
        setRecordField(kFieldX, tank->m_x3 >> kFixedShift);
        setRecordField(kFieldZ, tank->m_z3 >> kFixedShift);
    }
    host().writeRecord(m_record.data(), kRecordBytes);
}

}  // namespace korvane
