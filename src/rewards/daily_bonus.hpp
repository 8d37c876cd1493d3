#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/locale.hpp"
#include "core/base_item.hpp"
#include "core/base_panel.hpp"
#include "engine/registry.hpp"

namespace scrub {

// Gives the player the next bonus item each time enough hours have passed since the last one,
// and schedules the reminder that tells about it. All its work is done on its first frame, once
// per start of the game.
class DailyBonusZentik final : public Component {
    SCRUB_COMPONENT(DailyBonusZentik)
public:
    static constexpr const char* GAME_LAST_OPENED = "GameLastOpened";
    static constexpr const char* Daily_Bonus_Index = "DailyBonusIndex";
    static constexpr std::int32_t kReminderId = 2221;
    static constexpr const char* kReminderTitle = translatable("Congratulations");
    static constexpr double kCongratsDelay = 2;
    // The stored time's form: the same in every locale.
    static constexpr const char* kTimeFormat = "%Y-%m-%d %H:%M:%S";

    // For bonus item i: hours since the last bonus before it is granted, and its reminder's delay.
    std::vector<std::int32_t> hoursSlots;
    std::vector<std::string> itemsName;
    std::vector<Picture> itemsTextures;
    std::int32_t DBitemsCount = 0;
    // Preference keys of the catalogue items that are the bonus items, in bonus order; they are
    // added with AddDailyBonusItem at the start of the set-up.
    std::vector<std::string> bonusItems;
    std::vector<std::shared_ptr<BaseItem>> dailyBonusItems;

    void InitializeDailyGameBonus();
    void IsBonusReady();
    void UnlockDailyBonusItems();
    void SaveCurrentTime();
    void ScheduleDailyBonusNotification(const std::string& title, const std::string& notificationMessage,
                                        std::int32_t nextScheduleHours);
    void PushCongratsPopup();
    void AddDailyBonusItem(std::shared_ptr<BaseItem> item);
    void AddDailyBonusItems(const std::vector<std::shared_ptr<BaseItem>>& items);

    // The two reminder texts: at the first start (with a full stop) and after a grant (without).
    static std::string firstStartText(const std::string& itemName);
    static std::string grantText(const std::string& itemName);

protected:
    void Awake() override;
    // First frame: the bonus list, then first-start detection, the grant and applying it.
    void Start() override;
    void OnDestroy() override;

private:
    // Bonus items usable without reading past any of the lists.
    std::int32_t count() const;
    std::int64_t now() const;
    // The time of the last bonus, also one ahead of the clock; now (restarting the clock) when
    // the stored value is not a readable time.
    std::int64_t lastBonusTime();
    // The bonus index granted at this start, or -1.
    std::int32_t m_granted = -1;
};

// A small panel about the daily gift, with a close button.
class DailyBonusPopup final : public BasePanel {
    SCRUB_COMPONENT(DailyBonusPopup)
public:
    void OnCloseButtonClicked();
};

}  // namespace scrub
