#pragma once
// The player's privacy consent: whether it must be asked, the form that asks it, and the status.
// Answers arrive on the game thread.

#include <functional>
#include <optional>
#include <string>

namespace eng {

// Where the consent stands.
enum class ConsentStatus { Unknown = 0, Required = 1, NotRequired = 2, Obtained = 3 };

// A short name of the status ("unknown", "required", "notrequired", "obtained").
const char* consentStatusName(ConsentStatus status);

class ConsentService {
  public:
    // An answer: nullopt on success, else the error.
    using Done = std::function<void(std::optional<std::string> error)>;

    virtual ~ConsentService() = default;
    // Refreshes what is known about the player's consent; `done` is called once.
    virtual void requestInfoUpdate(Done done) = 0;
    // Whether a consent form can be loaded.
    virtual bool formAvailable() const = 0;
    // Loads the consent form; `done` is called once.
    virtual void loadForm(Done done) = 0;
    // Shows the loaded form; `done` is called once when it is dismissed or failed.
    virtual void showForm(Done done) = 0;
    // The current status.
    virtual ConsentStatus status() const = 0;
};

}  // namespace eng
