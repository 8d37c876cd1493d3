#pragma once
#include <string>
#include <vector>

#include "core/base_panel.hpp"

namespace scrub {

// The rating popup: stars that fill up to the tapped one, rate (remembered, store page opened),
// not now, and a prepared feedback mail.
class RateScript final : public BasePanel {
    SCRUB_COMPONENT(RateScript)
public:
    RateScript();

    Picture emptyStar;
    Picture fullStar;
    // Direct children are the stars, each named by how many stars it stands for ("1", "2", ...).
    ObjRef starsRoot;

    void DisableAll();
    void Enable(std::int32_t count);
    void btnStarClicked(GameObject& star);
    void btnNotNow();
    void btnRate();
    void SendEmail();
    // Form-URL escaping of the text's UTF-8 bytes, with every space sent as %20.
    static std::string MyEscapeURL(const std::string& url);

    const std::string& storeLink() const { return m_rateUsURL; }
    // The links the rate and mail buttons open, wherever they are offered; empty (logged) when a
    // setting they are built from would bend the link.
    static std::string StoreLink();
    static std::string FeedbackMailLink();
    // The mail's last line names where it was written: "Sent from Linux", "Sent from a web browser".
    static std::string SentFromLine();
    const std::vector<ObjRef>& starObjects() const { return m_stars; }

protected:
    // First frame: collects the stars.
    void Start() override;

private:
    std::vector<ObjRef> m_stars;
    std::string m_rateUsURL;
};

}  // namespace scrub
