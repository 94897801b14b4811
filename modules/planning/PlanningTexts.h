#pragma once
// The texts the planning core shows in its own boxes (UTF-8 here; the boxes
// take CP932, converted where they are shown).
namespace planningtext {

inline constexpr const char* kStartAfterEnd = "開始時間が終了時間より後にあります";
inline constexpr const char* kMilestoneTaken = "同じ日にほかのマイルストーンがあります。\n別の日を選んでください。";
inline constexpr const char* kPlannerNoMemory = "プランナーの表示情報作成ができません。";

}  // namespace planningtext
