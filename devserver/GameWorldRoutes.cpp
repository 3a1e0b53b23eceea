// The routes of GameWorld: the game's REST interface, one handler per operation.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>

#include "devserver/GameWorld.h"
#include "devserver/HttpError.h"

namespace vxc::devserver {
namespace {

// Entries are in upper case with spaces, the form the region route converts its input to before
// comparing. An entry written in lower case or with an underscore could never match.
constexpr const char* REGIONS[] = {"AFRICA", "ANTARCTICA",    "ASIA",         "AUSTRALIA",
                                   "EUROPE", "NORTH AMERICA", "SOUTH AMERICA"};
// Counted from the moment a code is issued. The register route refuses the code as soon as this
// time is reached, and a new request for the same address starts the period again with a new code.
constexpr auto REGISTRATION_CODE_LIFETIME = std::chrono::minutes(15);
// Captures one path segment: at least one character and no slash. The captured text reaches the
// handler in ctx.params, so a route with one ID reads it as params[0].
constexpr const char* ID = "([^/]+)";
// Compared with std::string::size(), which counts bytes. For an accepted name that equals its
// characters, because the username route lets through nothing but ASCII.
constexpr std::size_t MAX_USERNAME_LENGTH = 16;
// The season pass's promise: more alien and incubator slots.
constexpr int SEASON_PASS_ALIEN_SLOTS = 30;

// Gives UTC with no fraction of a second, so the start of the epoch reads "1970-01-01T00:00:00Z".
// gmtime_r fills the caller's own struct instead of a shared static one. A four-digit year needs
// 20 characters and the terminator, which fit the 32-byte buffer.
std::string IsoTime(SystemClock::time_point at) {
    std::time_t seconds = SystemClock::to_time_t(at);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Reads a required text. A missing key and an explicit null are refused alike, then another type,
// then an empty text, each with a 400 that names the key. A text of spaces passes, since just the
// length is tested. find() on a body that is not an object gives end(), so such a body reads as a
// missing key. Some handlers call this for the check alone and drop the result.
std::string Text(const Json& body, const char* key) {
    auto found = body.find(key);
    if (found == body.end() || found->is_null())
        throw HttpError(400, std::string("\"") + key + "\" is required");
    if (!found->is_string()) throw HttpError(400, std::string("\"") + key + "\" must be a text");
    if (found->get<std::string>().empty())
        throw HttpError(400, std::string("\"") + key + "\" may not be blank");
    return found->get<std::string>();
}

// Missing and null both give nullopt, but a value of another type is still refused. An empty text
// is returned as it is, so a caller that treats blank as missing has to test for that itself.
std::optional<std::string> OptionalText(const Json& body, const char* key) {
    auto found = body.find(key);
    if (found == body.end() || found->is_null()) return std::nullopt;
    if (!found->is_string()) throw HttpError(400, std::string("\"") + key + "\" must be a text");
    return found->get<std::string>();
}

// Reads a required integer within min and max, both included. The range test is what makes the
// narrowing to int at the end lossless, so the limits must stay within int.
int WholeNumber(const Json& body, const char* key, int min, int max) {
    auto found = body.find(key);
    if (found == body.end() || found->is_null())
        throw HttpError(400, std::string("\"") + key + "\" is required");
    // A number written as 3.0 is refused too: the parser stores it as floating point, even though
    // its value is whole.
    if (!found->is_number_integer())
        throw HttpError(400, std::string("\"") + key + "\" must be a whole number");
    // Read wider than int so that the range test sees the real value. 5000000000 against a maximum
    // of 100 is refused here, where an int would already have lost its upper bits.
    long long value = found->get<long long>();
    if (value < min || value > max)
        throw HttpError(400, std::string("\"") + key + "\" must be between " + std::to_string(min) + " and " +
                                 std::to_string(max));
    return static_cast<int>(value);
}

double Number(const Json& body, const char* key, double min, double max) {
    auto found = body.find(key);
    if (found == body.end() || found->is_null())
        throw HttpError(400, std::string("\"") + key + "\" is required");
    if (!found->is_number()) throw HttpError(400, std::string("\"") + key + "\" must be a number");
    double value = found->get<double>();
    // Written as a negated "inside the range" so that NaN is refused as well: every comparison
    // with NaN is false, and a test for "below min or above max" would let it through.
    if (!(value >= min && value <= max)) throw HttpError(400, std::string("\"") + key + "\" is out of range");
    return value;
}

// Coin prices of waiting time and hatch chance. One rule from the price reply to the charge: a
// reply offers a number of units (the whole minutes still to wait, every started minute counted,
// or the chance steps still short of 100 %) and the coins of one unit; a payment of `multiplier`
// units costs multiplier x the unit's coins, counting only the units that still do something.
// The client's captions show that same product, so the player pays what the caption says.
constexpr int CHANCE_STEP_PERCENT = 10;

// Rounds up, so 60 seconds give 1 and 61 seconds give 2. No time set and a time already reached
// both give 0, which the coin payment takes as having nothing to sell.
int MinutesLeft(const std::optional<SystemClock::time_point>& until, SystemClock::time_point now) {
    if (!until || *until <= now) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::minutes>(*until - now).count());
}

// Division rounded up: a chance of 75 gives (25 + 9) / 10 = 3 steps, and 95 gives 14 / 10 = 1. The
// last step may therefore be worth less than ten percent, and the payment caps the sum at 100.
int ChanceStepsLeft(int chance) {
    return chance >= 100 ? 0 : (100 - chance + CHANCE_STEP_PERCENT - 1) / CHANCE_STEP_PERCENT;
}

// std::to_string writes six decimals, which are trimmed from the right: 12.5 goes from "12.500000"
// to "12.5". For 100 the trimming stops at the point, leaving "100.", so the zeros of the whole
// part survive and then the point itself is dropped.
std::string PriceText(double coins) {
    std::string text = std::to_string(coins);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// The reply of a time price: the minutes on offer, the coins of a minute and their product.
Json TimePriceReply(const Json& price, int minutes) {
    // An entry without a unit price counts as free. The two prices below are for all the minutes
    // on offer, while the unit amounts are for one; the coin payment charges from
    // "mobile_unit_amount" and a count of its own.
    const double unit = price.value("unit_amount", 0.0);
    // Falls back to the general unit price, so a price entry needs a mobile one just where the two
    // differ.
    const double mobileUnit = price.value("mobile_unit_amount", unit);
    return Json{{"price", unit * minutes},
                {"price_string", PriceText(unit * minutes)},
                {"mobile_price", mobileUnit * minutes},
                {"minutes", minutes},
                {"unit_amount", unit},
                {"mobile_unit_amount", mobileUnit}};
}

// The reply of a chance price: the coins of one step and the steps still on offer.
Json ChancePriceReply(const Json& price, int chance) {
    // The mobile price wins over the unit amount, and with neither the step is free. Unlike in a
    // time reply, the price given is that of a single step and not the product. The coin payment
    // reads "mobile_price" and "max_steps" back from this reply, so both keys are part of the
    // charge.
    const double step = price.value("mobile_price", price.value("unit_amount", 0.0));
    return Json{{"price", step},
                {"price_string", PriceText(step)},
                {"mobile_price", step},
                {"max_steps", ChanceStepsLeft(chance)}};
}

// The coins of `units` units at the reply's unit price.
int UnitsCost(double unitCoins, int units) { return static_cast<int>(std::lround(unitCoins * units)); }

Json Detail(const std::string& text) { return Json{{"detail", text}}; }
Reply Ok(Json body) { return Reply{200, std::move(body)}; }

bool ValidEmail(const std::string& email) {
    auto at = email.find('@');
    return at != std::string::npos && at > 0 && email.find('.', at) != std::string::npos &&
           email.size() <= 254 && email.find_first_of(" \t\r\n") == std::string::npos;
}

// A transaction the player has just opened: nothing submitted, approved or failed yet.
Json NewTransaction(const Json& opened) {
    // Takes the uid and type of the opened transaction and nothing else, so the multiplier stays
    // in the reply and is not in the record. The key "submited_at" is spelled this way in the
    // route that files the hash too; the two must stay the same.
    return Json{{"uid", opened["uid"]},     {"tx_type", opened["tx_type"]},
                {"tx_hash", nullptr},       {"amount", 0},
                {"created_at", IsoTime(SystemClock::now())},
                {"submited_at", nullptr},   {"approved_at", nullptr},
                {"failed_at", nullptr}};
}

}  // namespace

// The handlers keep a pointer to this world, so the returned routes may not be used after it is
// gone. The helpers defined along the way (spin, discountItem, discountPercent) are captured by
// copy, because the locals end with this call. The order of registration matters at the end of the
// list, where the general arena paths stand.
std::vector<Route> GameWorld::Routes() {
    std::vector<Route> routes;
    // Every handler runs under the world's lock.
    auto add = [&](std::string method, std::string pattern, bool signedIn, std::function<Reply(Context&)> f) {
        routes.push_back(
            Route{std::move(method), std::move(pattern), signedIn, [this, f = std::move(f)](Context& ctx) {
                      // Held for the whole handler and released when it throws as well. std::mutex
                      // is not recursive, so a handler must not call a method that takes this lock
                      // itself; it would block on its own thread.
                      std::lock_guard lock(_mutex);
                      return f(ctx);
                  }});
    };
    // A std::string, because the paths below are joined with "+", which does not work between a
    // literal and a plain character pointer.
    const std::string id = ID;

    // ------------------------------------------------------------ registration and sign-in
    add("POST", "/user/email/register/request/", false, [this](Context& ctx) {
        const std::string email = Text(ctx.body, "email");
        // The sign-up panel reads the first of "non_field_errors".
        if (!ValidEmail(email))
            return Reply{400, Json{{"non_field_errors", Json::array({"Enter a valid email address."})}}};
        if (_uidByEmail.count(email))
            return Reply{400, Json{{"non_field_errors", Json::array({"A user with that email already exists."})}}};
        const std::string code = NewCode();
        // Filed under the address, so a code works for the address it was sent to and no other.
        // Asking again overwrites the entry: the earlier code stops working and the lifetime
        // starts anew.
        _registrationCodes[email] = {code, SystemClock::now() + REGISTRATION_CODE_LIFETIME};
        _mailbox[email] = code;
        log("mail to " + email + ": your verification code is " + code);
        return Ok(Detail("Verification code sent"));
    });
    add("POST", "/user/email/register/", false, [this](Context& ctx) {
        const std::string code = Text(ctx.body, "code_candidate");
        const std::string email = Text(ctx.body, "email");
        const std::string password = Text(ctx.body, "password");
        auto pending = _registrationCodes.find(email);
        // A code never asked for, a wrong one and an expired one share one reply. This test comes
        // before the others, so the replies about the password or an existing account go just to a
        // request that holds a valid code.
        if (pending == _registrationCodes.end() || pending->second.first != code ||
            SystemClock::now() >= pending->second.second)
            return Reply{400, Json::array({"Invalid or expired verification code."})};
        // Counted in bytes. The code has not been erased yet at this point, so the player can send
        // a longer password with the same code.
        if (password.size() < 8)
            return Reply{400, Json::array({"The password must be at least 8 characters."})};
        if (_uidByEmail.count(email))
            return Reply{400, Json::array({"A user with that email already exists."})};
        // Every check has passed, so the code is used up here and cannot register a second time.
        // The iterator is not valid after this line.
        _registrationCodes.erase(pending);
        Account account;
        account.uid = NewId("player");
        account.email = email;
        account.salt = NewSecret(8);
        // The account keeps the salt and this hash. Sign-in repeats the same call with the stored
        // salt, so the two fields must be set together.
        account.passwordHash = HashPassword(account.salt, password);
        account.verified = true;
        account.coins = _settings.value("starting_coins", 500);
        account.alienSlots = _settings.value("starting_aliens_slots", 10);
        account.referralCode = NewSecret(4);
        // Each entry is a species key, and naming a species twice gives two eggs of it. value()
        // returns a copy, which the range-for keeps alive for the length of the loop.
        for (const Json& species : _seed.value("starting_eggs", Json::array())) {
            account.eggs.push_back(NewEgg(species.get<std::string>()));
            // A new player's first eggs may hatch more surely than the species' own.
            if (_settings.contains("starting_eggs_hatching_chance"))
                account.eggs.back().hatchingChance = _settings.value("starting_eggs_hatching_chance", 50);
        }
        // Copied first because the account is moved into the map two lines down, after which its
        // own uid can no longer be relied on. The reply is built from the stored account for the
        // same reason.
        const std::string uid = account.uid;
        _uidByEmail[email] = uid;
        _accounts[uid] = std::move(account);
        return Ok(SignInReply(_accounts[uid]));
    });
    add("POST", "/user/email/login/", false, [this](Context& ctx) {
        const std::string email = Text(ctx.body, "email");
        const std::string password = Text(ctx.body, "password");
        auto uid = _uidByEmail.find(email);
        // An unknown address and a wrong password give the same reply. The order of the two tests
        // matters: the second reads through the iterator, which is valid only when the first found
        // an account.
        if (uid == _uidByEmail.end() ||
            _accounts[uid->second].passwordHash != HashPassword(_accounts[uid->second].salt, password))
            return Reply{400, Json{{"non_field_errors", Json::array({"Invalid email or password."})}}};
        return Ok(SignInReply(_accounts[uid->second]));
    });
    add("POST", "/user/auth/refresh/", false, [this](Context& ctx) {
        const std::string refresh = Text(ctx.body, "refresh_token");
        auto uid = Redeem(refresh, TokenKind::Refresh);
        // The account is looked up before it is used because operator[] below would create an
        // empty one for an unknown uid.
        if (!uid || !_accounts.count(*uid)) return Reply{401, Detail("Token is invalid or expired")};
        return Ok(SignInReply(_accounts[*uid]));
    });
    add("POST", "/user/password/reset/request/", false, [this](Context& ctx) {
        const std::string email = Text(ctx.body, "email");
        // The same answer for unknown addresses, so the route tells nobody who has an account.
        if (_uidByEmail.count(email)) {
            const std::string code = NewCode();
            // Filed by code and not by address, the reverse of the registration codes, because the
            // request that submits a new password carries the code and no address.
            _resetCodes[code] = email;
            _mailbox[email] = code;
            log("mail to " + email + ": your password reset code is " + code);
        }
        return Ok(Detail("If the address has an account, a reset code was sent"));
    });
    add("POST", "/user/password/reset/submit/", false, [this](Context& ctx) {
        const std::string code = Text(ctx.body, "code_candidate");
        const std::string password = Text(ctx.body, "password_candidate");
        auto found = _resetCodes.find(code);
        // The reset popup knows a wrong code by "wrong_code".
        if (found == _resetCodes.end())
            return Reply{400, Json{{"detail", "The reset code is wrong."}, {"code", "wrong_code"}}};
        // Refused before anything changes, and the code stays in place for another try with a
        // longer password.
        if (password.size() < 8) return Reply{400, Detail("The password must be at least 8 characters.")};
        // Both operator[] lookups rely on the request route filing codes for known addresses
        // alone. With an unknown one they would insert blank entries instead of failing.
        Account& account = _accounts[_uidByEmail[found->second]];
        // The salt is renewed together with the hash. Changing one without the other would lock
        // the player out, since sign-in hashes the given password with the stored salt.
        account.salt = NewSecret(8);
        account.passwordHash = HashPassword(account.salt, password);
        // Erased last, because the address read above lives in this entry. The code cannot be used
        // again.
        _resetCodes.erase(found);
        return Ok(Detail("Password changed"));
    });
    add("POST", "/user/email/verification/request/", false, [this](Context& ctx) {
        const std::string email = Text(ctx.body, "email");
        const std::string password = Text(ctx.body, "password");
        auto uid = _uidByEmail.find(email);
        // This route is public, so the password takes the place of an access token. As in sign-in,
        // the reply does not tell which of the two was wrong.
        if (uid == _uidByEmail.end() ||
            _accounts[uid->second].passwordHash != HashPassword(_accounts[uid->second].salt, password))
            return Reply{400, Json{{"non_field_errors", Json::array({"Invalid email or password."})}}};
        Account& account = _accounts[uid->second];
        // Kept on the account, so there is one open code per account and a new request replaces
        // it.
        account.verificationCode = NewCode();
        _mailbox[email] = *account.verificationCode;
        log("mail to " + email + ": your verification code is " + *account.verificationCode);
        return Ok(Detail("Verification code sent"));
    });
    add("POST", "/user/email/verification/", true, [this](Context& ctx) {
        const std::string code = Text(ctx.body, "code_candidate");
        Account& account = Player(ctx.uid);
        // A verified account is answered with success whatever the code says. Registration already
        // sets the flag, so an account created there ends here.
        if (account.verified) return Ok(Detail("Email already verified"));
        // With no code requested, any candidate is refused in the same way as a wrong one.
        if (!account.verificationCode || *account.verificationCode != code)
            return Reply{400, Detail("Invalid verification code")};
        account.verified = true;
        account.verificationCode.reset();
        return Ok(Detail("Email verified"));
    });
    add("POST", "/user/twitter/init/", false, [](Context& ctx) {
        // The address is built from the request's origin, so the redirect leads back to this
        // server.
        return Ok(Json{{"redirect", ctx.origin + "/user/twitter/unavailable/"}});
    });
    for (const char* path : {"/user/twitter/callback/", "/user/telegram/callback/"}) {
        add("POST", path, false, [](Context&) {
            return Reply{400, Detail("Social sign-in is not available on the development server")};
        });
    }
    add("GET", "/user/detail/", true, [this](Context& ctx) {
        Account& a = Player(ctx.uid);
        // The names and "is_connected" are constants. The username is an empty text until the
        // player has chosen one.
        return Ok(Json{{"first_name", ""},
                       {"last_name", ""},
                       {"username", a.username},
                       {"coins", a.coins},
                       {"is_connected", true},
                       {"account_id", a.uid},
                       {"is_onboarded", a.onboarded}});
    });

    // ------------------------------------------------------------ onboarding
    add("PATCH", "/user/username/", true, [this](Context& ctx) {
        Account& a = Player(ctx.uid);
        // Read as optional so that a missing or empty name gets the reply shaped by field, under
        // "username". A name that is not a text still gets the plain 400 of OptionalText.
        auto name = OptionalText(ctx.body, "username");
        if (!name || name->empty())
            return Reply{400, Json{{"username", Json::array({"This field may not be blank."})}}};
        // The client's rule: 1 to 16 of a-z, A-Z, 0-9 and the hyphen.
        if (name->size() > MAX_USERNAME_LENGTH)
            return Reply{400, Json{{"username", Json::array({"The username may be at most 16 characters long."})}}};
        // Spelled out as ranges and not left to isalnum, whose answer depends on the locale and
        // which is undefined for negative characters.
        if (!std::all_of(name->begin(), name->end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
            }))
            return Reply{
                400, Json{{"username", Json::array({"The username may only contain letters, digits and hyphens."})}}};
        // Scans all accounts, as there is no index by username. The player's own account is
        // skipped, so sending the present name again succeeds. The comparison minds case: "Ann"
        // and "ann" are two names.
        for (const auto& [uid, other] : _accounts) {
            if (uid != a.uid && other.username == *name)
                return Reply{400,
                             Json{{"username", Json::array({"A user with that username already exists."})}}};
        }
        a.username = *name;
        return Ok(Json{{"username", a.username}});
    });
    add("PATCH", "/user/region/", true, [this](Context& ctx) {
        Account& a = Player(ctx.uid);
        const std::string region = Text(ctx.body, "region");
        // The client sends the member's name in lower case ("north_america"); the display name
        // ("NORTH AMERICA") is taken as well.
        std::string named = region;
        // "north_america" becomes "NORTH AMERICA", the form held in REGIONS. The cast to unsigned
        // char is needed because toupper is undefined for a negative char, which a byte outside
        // ASCII can be.
        for (char& c : named) c = c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (std::none_of(std::begin(REGIONS), std::end(REGIONS), [&](const char* r) { return named == r; }))
            return Reply{400, Json{{"region", Json::array({"\"" + region + "\" is not a valid choice."})}}};
        // Stores and returns the text as it was sent, not the converted form, so readers of the
        // field may meet either spelling.
        a.region = region;
        return Ok(Json{{"region", region}});
    });
    add("GET", "/matches/aliens/onboarding/", true, [this](Context&) {
        Json list = Json::array();
        // The reply lists the designer's species entries. No alien is created until the player
        // saves a choice.
        for (const Json& key : _seed.value("onboarding_aliens", Json::array())) list.push_back(Species(key));
        return Ok(list);
    });
    add("POST", "/matches/aliens/onboarding/save/", true, [this](Context& ctx) {
        Account& a = Player(ctx.uid);
        const std::string key = Text(ctx.body, "alien");
        const Json offered = _seed.value("onboarding_aliens", Json::array());
        // The offer is checked on the server again, so a species outside the seed's list cannot be
        // claimed. The key is wrapped in Json because the list's elements are Json values.
        if (std::find(offered.begin(), offered.end(), Json(key)) == offered.end())
            return Reply{400,
                         Json{{"non_field_errors", Json::array({"That alien is not a starter alien."})}}};
        // Decided by the flag and not by whether the player has aliens, so deleting the first
        // alien does not open the choice again.
        if (a.firstAlienChosen)
            return Reply{400,
                         Json{{"non_field_errors", Json::array({"The first alien was already chosen."})}}};
        a.firstAlienChosen = true;
        a.aliens.push_back(NewAlien(key));
        return Ok(OwnedAlienJson(a.aliens.back()));
    });
    add("PATCH", "/user/onboarded/", true, [this](Context& ctx) {
        Account& a = Player(ctx.uid);
        // The three steps may be done in any order; this is where they are all required. Calling
        // again after success gives the same reply.
        if (a.username.empty() || a.region.empty() || !a.firstAlienChosen)
            return Reply{400, Detail("Choose a username, a region and a first alien first")};
        a.onboarded = true;
        return Ok(Json{{"is_onboarded", true}});
    });

    // ------------------------------------------------------------ referral and profile
    add("PATCH", "/user/referrer-code/", true, [this](Context& ctx) {
        Account& a = Player(ctx.uid);
        // Read before the code is replaced: if the address is missing, Text throws and the present
        // referral code stays in force.
        a.wallet = Text(ctx.body, "payput_wallet_addr");
        // Each call draws a new code, so one handed out earlier no longer finds this player.
        a.referralCode = NewSecret(4);
        return Ok(Json{{"referrer_code", a.referralCode}});
    });
    add("POST", "/user/referrer/", true, [this](Context& ctx) {
        Account& a = Player(ctx.uid);
        auto code = OptionalText(ctx.body, "referrer_code");
        if (!code || code->empty())
            return Reply{400, Json{{"referrer_code", Json::array({"This field may not be blank."})}}};
        if (a.referrerApplied)
            return Reply{400, Json{{"referrer_code", Json::array({"A referrer code was already applied."})}}};
        // Searches every account for the code. The player's own code is found too and is then
        // refused by the comparison of uids below.
        auto referrer = std::find_if(_accounts.begin(), _accounts.end(),
                                     [&](const auto& entry) { return entry.second.referralCode == *code; });
        if (referrer == _accounts.end() || referrer->first == a.uid)
            return Reply{400, Json{{"referrer_code", Json::array({"Invalid referrer code."})}}};
        // Set after the code has proved valid, so a mistyped one does not use up the single
        // chance. The egg goes to the player who enters the code.
        a.referrerApplied = true;
        Egg egg = NewEgg(_settings.value("referral_reward_species", _speciesOrder.front()));
        // Built before the egg is moved into the account, since the moved-from egg no longer holds
        // its texts.
        Json reply{{"egg", EggJson(egg)}};
        a.eggs.push_back(std::move(egg));
        return Ok(reply);
    });
    add("GET", "/matches/winrate/", true, [this](Context& ctx) {
        Account& a = Player(ctx.uid);
        // With no match played the rate is 0.0, which avoids a division by zero. Starting from
        // 100.0 keeps the arithmetic in floating point: 1 win in 3 gives about 33.3.
        return Ok(Json{{"winrate", a.played ? 100.0 * a.wins / a.played : 0.0}});
    });
    add("GET", "/user/profile/", true, [this](Context&) {
        return Ok(_seed.value("profile", Json{{"trophies", Json::array()},
                                              {"emotes", Json::array()},
                                              {"borders", Json::array()},
                                              {"arenas", Json::array()}}));
    });

    // ------------------------------------------------------------ common data
    add("GET", "/daily-tasks/", true, [this](Context& ctx) {
        Account& a = Player(ctx.uid);
        // A copy of the seeded tasks. Progress is worked out from the player's counters at each
        // request and stored nowhere.
        Json tasks = _seed.value(
            "daily_tasks", Json{{"time", 86400}, {"xp", 0}, {"xp_season", 0}, {"items", Json::array()}});
        for (Json& task : tasks["items"]) {
            // Just the type "win" counts wins; any other type, or none, counts matches played.
            int value = task.value("task_type", "") == "win" ? a.wins : a.played;
            int target = task.value("target_value", 1);
            // The shown value stops at the target while completion uses the real count: 7 wins
            // against a target of 5 read as 5 and completed.
            task["current_value"] = std::min(value, target);
            task["completed"] = value >= target;
        }
        return Ok(tasks);
    });
    add("GET", "/maintenance/variables/", false, [this](Context&) {
        // Read from the durations in force at each request, so a change made while the server runs
        // shows in the next reply.
        return Ok(Json{{"accept_timeout", _durations.acceptTimeout},
                       {"select_alien_timeout", _durations.selectAlienTimeout},
                       {"turn_timeout", _durations.turnTimeout},
                       {"current_time", IsoTime(SystemClock::now())},
                       {"TutorialTurnTimeout", _durations.tutorialTurnTimeout}});
    });
    add("GET", "/maintenance/", false, [this](Context&) {
        return Ok(_seed.value("maintenance", Json{{"start", nullptr},
                                                  {"duration", 0},
                                                  {"min_version", "0.0.0"},
                                                  {"custom_message_before", ""},
                                                  {"custom_message_after", ""}}));
    });
    add("GET", "/matches/leaderboard/", true, [this](Context& ctx) {
        return Ok(LeaderboardPage(_seed.value("leaderboard", Json::array()), Player(ctx.uid), false, ctx));
    });
    add("GET", "/matches/battle-arenas/leaderboard/", true, [this](Context& ctx) {
        return Ok(
            LeaderboardPage(_seed.value("arena_leaderboard", Json::array()), Player(ctx.uid), true, ctx));
    });
    add("GET", "/matches/battle-arenas/results/", true, [this](Context& ctx) {
        Json list = Json::array();
        for (const Json& r : Player(ctx.uid).arenaRewards) {
            // Acknowledged rewards stay stored but are left out here. The list holds the inner
            // reward, without the flag kept beside it.
            if (!r.value("acked", false)) list.push_back(r["reward"]);
        }
        return Ok(list);
    });
    add("PATCH", "/matches/battle-arenas/results/" + id + "/ack/", true, [this](Context& ctx) {
        Account& a = Player(ctx.uid);
        for (Json& r : a.arenaRewards) {
            if (r["reward"].value("uid", "") == ctx.params[0]) {
                // The reward's eggs are granted once, when it is acknowledged.
                if (!r.value("acked", false)) {
                    for (int i = 0; i < r["reward"].value("eggs_common", 0); ++i) {
                        a.eggs.push_back(NewEgg(RandomSpecies({})));
                    }
                }
                // The reward is flagged and not removed, so a repeated acknowledgement finds it
                // and gets the same success without more eggs.
                r["acked"] = true;
                return Ok(Detail("Acknowledged"));
            }
        }
        return Reply{404, Detail("Reward not found")};
    });
    add("GET", "/matches/battle-arenas/", true, [this](Context& ctx) {
        // The seed names the species an arena admits; the reply lists the player's aliens of them.
        Account& a = Player(ctx.uid);
        // A copy, because "available_aliens" is overwritten below: species keys in the seed, the
        // player's own aliens in the reply. Writing to the seed itself would lose the keys for the
        // next request.
        Json arenas = _seed.value("battle_arenas", Json::array());
        for (Json& arena : arenas) {
            Json admitted = arena.value("available_aliens", Json::array());
            Json aliens = Json::array();
            for (const OwnedAlien& alien : a.aliens) {
                if (std::find(admitted.begin(), admitted.end(), Json(alien.species)) != admitted.end())
                    aliens.push_back(OwnedAlienJson(alien));
            }
            arena["available_aliens"] = aliens;
        }
        return Ok(arenas);
    });

    // ------------------------------------------------------------ aliens and eggs
    add("GET", "/matches/aliens/", true, [this](Context& ctx) { return Ok(AlienDataJson(Player(ctx.uid))); });
    add("DELETE", "/matches/alien/delete/" + id + "/", true, [this](Context& ctx) {
        Account& a = Player(ctx.uid);
        OwnedAlien& alien = FindAlien(a, ctx.params[0]);
        // Tested before the removal, so an alien that is playing stays on the account.
        if (alien.inMatch) throw HttpError(400, "The alien is in a match");
        // Compares with the path's uid and not with the reference found above: erase_if moves the
        // elements while it works, and the reference may then show another alien.
        std::erase_if(a.aliens, [&](const OwnedAlien& x) { return x.uid == ctx.params[0]; });
        return Ok(Detail("Alien deleted"));
    });
    add("GET", "/matches/alien/" + id + "/", true, [this](Context& ctx) {
        Account& a = Player(ctx.uid);
        // A plain loop and not FindAlien, because a miss is not an error yet: the alien may still
        // be the opponent's.
        for (OwnedAlien& alien : a.aliens) {
            if (alien.uid == ctx.params[0]) return Ok(OwnedAlienJson(alien));
        }
        // The other side's alien, to the players of its match only.
        if (const OwnedAlien* opponents = OpponentAlien(a.uid, ctx.params[0])) return Ok(OwnedAlienJson(*opponents));
        // An alien that does not exist and one from a match the player is not in get the same
        // answer.
        throw HttpError(404, "Alien not found");
    });
    add("GET", "/matches/eggs/", true, [this](Context& ctx) { return Ok(EggDataJson(Player(ctx.uid))); });
    add("PATCH", "/matches/eggs/" + id + "/result/", true, [this](Context& ctx) {
        Account& a = Player(ctx.uid);
        Egg& egg = FindEgg(a, ctx.params[0]);
        // An egg never put into an incubator has no hatch time and is refused in the same way as
        // one still incubating.
        if (!egg.hatchAt || *egg.hatchAt > SystemClock::now())
            throw HttpError(400, "The egg has not hatched yet");
        // Taken while the egg still exists; it is removed below.
        Json reply = EggJson(egg);
        // A draw from 1 to 100, both included, so a chance of 50 succeeds on 1 to 50, a chance of
        // 100 on every draw and a chance of 0 on none.
        const bool success = std::uniform_int_distribution<int>(1, 100)(_random) <= egg.hatchingChance;
        reply["success"] = success;
        reply["is_claimable"] = false;
        if (success) a.aliens.push_back(NewAlien(egg.species));
        // Copied because the egg is a reference into the vector erased from on the next line, and
        // its content can change while elements move up.
        const std::string uid = egg.uid;
        // The egg is removed whether it hatched or failed, so each egg is drawn for once and its
        // incubator slot becomes free.
        std::erase_if(a.eggs, [&](const Egg& e) { return e.uid == uid; });
        return Ok(reply);
    });
    add("PATCH", "/matches/eggs/" + id + "/", true, [this](Context& ctx) {
        Account& a = Player(ctx.uid);
        // The body may leave the uid out, but one that is given must name the same egg as the
        // path.
        if (auto uid = OptionalText(ctx.body, "uid"); uid && *uid != ctx.params[0])
            throw HttpError(400, "\"uid\" differs from the egg of the path");
        Egg& egg = FindEgg(a, ctx.params[0]);
        if (egg.hatchAt) throw HttpError(400, "The egg is already incubating");
        // Counts each egg that has a hatch time, also one whose time has passed: it holds its slot
        // until its result is fetched. The egg being placed is not among them, since it has no
        // hatch time yet.
        int incubating = static_cast<int>(
            std::count_if(a.eggs.begin(), a.eggs.end(), [](const Egg& e) { return e.hatchAt.has_value(); }));
        if (incubating >= IncubatorSlots(a)) throw HttpError(400, "No free incubator slot");
        // The species names its incubation in whole hours.
        const int hours = Species(egg.species).value("time_to_incubate", 1);
        // The configured duration is a cap, so it can shorten an incubation but not lengthen it. A
        // species of 8 hours gives 28800 seconds; with a cap of 60 the egg takes 60.
        int seconds = std::min(hours * 3600, _durations.incubationSeconds);
        egg.hatchAt = SystemClock::now() + std::chrono::seconds(seconds);
        return Ok(EggJson(egg));
    });

    // ------------------------------------------------------------ skill tree
    add("GET", "/matches/enhance-boon-trees/owned_alien/" + id, true, [this](Context& ctx) {
        OwnedAlien& alien = FindAlien(Player(ctx.uid), ctx.params[0]);
        // A copy of the seeded tree, in which each skill is marked for this one alien. The seed
        // itself holds no marks.
        Json branches = _seed.value("skill_tree", Json::array());
        for (Json& branch : branches) {
            for (Json& boon : branch["enhance_boons"])
                boon["is_applied"] = alien.skills.count(boon.value("uid", "")) > 0;
        }
        return Ok(Json{{"skill_points", alien.skillPoints}, {"enhance_boon_trees", branches}});
    });
    add("POST", "/matches/buy-enhance-boon/owned_alien/" + id, true, [this](Context& ctx) {
        OwnedAlien& alien = FindAlien(Player(ctx.uid), ctx.params[0]);
        const std::string boonUid = Text(ctx.body, "enhance_boon_uid");
        for (const Json& branch : _seed.value("skill_tree", Json::array())) {
            for (const Json& boon : branch["enhance_boons"]) {
                if (boon.value("uid", "") != boonUid) continue;
                if (alien.skills.count(boonUid)) throw HttpError(400, "The skill is already applied");
                // A null parent marks a skill that can be taken at once. Others name their parent
                // by "id", while an alien's skills are kept by "uid", so the loop looks for the
                // parent's entry in the same branch to get from one to the other. A parent not
                // found there leaves the skill refused.
                if (!boon["parent_id"].is_null()) {
                    bool parentApplied = false;
                    for (const Json& other : branch["enhance_boons"]) {
                        if (other["id"] == boon["parent_id"])
                            parentApplied = alien.skills.count(other.value("uid", "")) > 0;
                    }
                    if (!parentApplied) throw HttpError(400, "Apply the skill before it first");
                }
                int price = boon.value("price", 1);
                // The last of the checks. Nothing on the alien has changed up to here, so a
                // refusal leaves the points and skills as they were.
                if (alien.skillPoints < price) throw HttpError(400, "Not enough skill points");
                alien.skillPoints -= price;
                alien.skills.insert(boonUid);
                // The gain is added to health for the type "HEALTH" and to damage for any other
                // type.
                int gain = boon.value("diff_value_to", 0);
                if (boon.value("type", "") == "HEALTH") {
                    alien.bonusHealth += gain;
                } else {
                    alien.bonusDamage += gain;
                }
                return Ok(Detail("Skill applied"));
            }
        }
        return Reply{404, Detail("Skill not found")};
    });
    add("POST", "/matches/transmute_for/owned_alien/" + id, true, [this](Context& ctx) {
        Account& a = Player(ctx.uid);
        OwnedAlien& target = FindAlien(a, ctx.params[0]);
        auto list = ctx.body.find("transmute_alians_uids");
        if (list == ctx.body.end() || !list->is_array() || list->empty())
            throw HttpError(400, "\"transmute_alians_uids\" must be a non-empty list of texts");
        // The loop checks every uid before anything changes, so one bad entry refuses the whole
        // request. The set counts a repeated uid once: "a", "a", "b" give two points and remove
        // two aliens.
        std::set<std::string> uids;
        for (const Json& uid : *list) {
            if (!uid.is_string())
                throw HttpError(400, "\"transmute_alians_uids\" must be a non-empty list of texts");
            // The target must survive the removal below, so it may not be in the list.
            if (uid.get<std::string>() == target.uid)
                throw HttpError(400, "An alien cannot be transmuted into itself");
            OwnedAlien& alien = FindAlien(a, uid.get<std::string>());
            if (alien.inMatch) throw HttpError(400, "An alien in a match cannot be transmuted");
            uids.insert(uid.get<std::string>());
        }
        // Must come before the removal: the target is a reference into the same vector, and
        // erase_if may move the alien to another place.
        target.skillPoints += static_cast<int>(uids.size());
        std::erase_if(a.aliens, [&](const OwnedAlien& x) { return uids.count(x.uid) > 0; });
        return Ok(Detail("Aliens transmuted"));
    });

    // ------------------------------------------------------------ shop
    add("GET", "/shop/", true, [this](Context&) { return Ok(_seed.value("shop", Json::array())); });
    add("GET", "/shop/coins-packs/", true,
        [this](Context&) { return Ok(_seed.value("coin_packs", Json::array())); });
    add("GET", "/shop/user-items/", true, [this](Context& ctx) {
        Json results = Json::array();
        for (const Json& r : Player(ctx.uid).shopRewards) {
            if (r["acked_at"].is_null()) results.push_back(r);
        }
        // Everything not yet acknowledged goes on one page, in the shape of a paginated reply. The
        // page size is at least 1, even when the list is empty.
        return Ok(Json{{"count", results.size()},
                       {"current", 1},
                       {"pages_count", 1},
                       {"page_size", std::max<std::size_t>(results.size(), 1)},
                       {"next", nullptr},
                       {"previous", nullptr},
                       {"page_size_query_param", "page_size"},
                       {"page_query_param", "page"},
                       {"results", results}});
    });
    add("PATCH", "/shop/user-items/" + id + "/ack/", true, [this](Context& ctx) {
        for (Json& r : Player(ctx.uid).shopRewards) {
            if (r.value("uid", "") == ctx.params[0]) {
                // The first acknowledgement's time is kept; a repeated one changes nothing and
                // still succeeds.
                if (r["acked_at"].is_null()) r["acked_at"] = IsoTime(SystemClock::now());
                return Ok(Detail("Acknowledged"));
            }
        }
        return Reply{404, Detail("Item not found")};
    });

    // ------------------------------------------------------------ prices and payments
    add("GET", "/transactions/price/alien-revive/" + id + "/", true, [this](Context& ctx) {
        // A healthy alien is not an error here: the reply offers 0 minutes at a price of 0. Paying
        // for it is what gets refused.
        const OwnedAlien& alien = FindAlien(Player(ctx.uid), ctx.params[0]);
        return Ok(
            TimePriceReply(PriceOf("alien_revive"), MinutesLeft(alien.unhealthyUntil, SystemClock::now())));
    });
    add("GET", "/transactions/price/egg-chance/" + id + "/", true, [this](Context& ctx) {
        // With a full hatch chance the reply still gives the price of a step, with "max_steps" at
        // 0.
        const Egg& egg = FindEgg(Player(ctx.uid), ctx.params[0]);
        return Ok(ChancePriceReply(PriceOf("egg_chance"), egg.hatchingChance));
    });
    add("GET", "/transactions/price/egg/" + id + "/", true, [this](Context& ctx) {
        const Egg& egg = FindEgg(Player(ctx.uid), ctx.params[0]);
        return Ok(TimePriceReply(PriceOf("egg_time"), MinutesLeft(egg.hatchAt, SystemClock::now())));
    });
    add("GET", "/transactions/price/incubator-slot/", true,
        [this](Context&) { return Ok(PriceOf("incubator_slot")); });
    add("GET", "/transactions/price/season-pass/", true,
        [this](Context&) { return Ok(PriceOf("season_pass")); });
    add("POST", "/transactions/coins/", true, [this](Context& ctx) {
        Account& a = Player(ctx.uid);
        // The type decides which further field is read: the alien, the egg, the shop item or none.
        // Each branch makes its checks and then charges before it hands anything over, so a charge
        // that throws leaves the goods as they were.
        const std::string type = Text(ctx.body, "tx_type");
        // Minutes of waiting can run to thousands; items and chance steps stay few.
        const bool buysMinutes = type == "alien_revive" || type == "egg_boost_time";
        const int multiplier = ctx.body.contains("multiplier")
                                   ? WholeNumber(ctx.body, "multiplier", 1, buysMinutes ? 1000000 : 100)
                                   : 1;
        // One reading of the clock for the whole payment, so the minutes charged and the new time
        // are worked out from the same moment.
        const auto now = SystemClock::now();
        if (type == "alien_revive") {
            OwnedAlien& alien = FindAlien(a, Text(ctx.body, "alien"));
            const int left = MinutesLeft(alien.unhealthyUntil, now);
            if (left == 0) throw HttpError(400, "The alien is healthy");
            const Json price = TimePriceReply(PriceOf("alien_revive"), left);
            // Units beyond what is left are not charged: a multiplier of 1000 with 30 minutes left
            // pays for 30.
            const int minutes = std::min(multiplier, left);
            Spend(a, UnitsCost(price.value("mobile_unit_amount", 0.0), minutes));
            *alien.unhealthyUntil -= std::chrono::minutes(minutes);
            // The minutes left were rounded up, so taking them all off moves the time to the
            // present or before it. Clearing the field marks the alien as healthy.
            if (minutes == left) alien.unhealthyUntil.reset();
        } else if (type == "egg_boost_time") {
            Egg& egg = FindEgg(a, Text(ctx.body, "egg"));
            const int left = MinutesLeft(egg.hatchAt, now);
            if (left == 0) throw HttpError(400, "The egg is not incubating");
            const Json price = TimePriceReply(PriceOf("egg_time"), left);
            const int minutes = std::min(multiplier, left);
            // Paying for every minute left sets the hatch time to the present and does not clear
            // it. An egg without a hatch time counts as not incubating, and its result could not
            // be fetched.
            Spend(a, UnitsCost(price.value("mobile_unit_amount", 0.0), minutes));
            *egg.hatchAt = minutes == left ? now : *egg.hatchAt - std::chrono::minutes(minutes);
        } else if (type.rfind("egg_boost_chance_", 0) == 0) {
            // Any type with this prefix lands here and the rest of its name is not read; the
            // multiplier alone gives the number of steps.
            Egg& egg = FindEgg(a, Text(ctx.body, "egg"));
            if (egg.hatchingChance >= 100) throw HttpError(400, "The hatch chance is already full");
            const Json price = ChancePriceReply(PriceOf("egg_chance"), egg.hatchingChance);
            // A chance of 75 has 3 steps left, so a multiplier of 5 pays for 3. They add 30, and
            // the cap two lines down makes 100 of the 105.
            const int steps = std::min(multiplier, price.value("max_steps", 0));
            Spend(a, UnitsCost(price.value("mobile_price", 0.0), steps));
            egg.hatchingChance = std::min(100, egg.hatchingChance + CHANCE_STEP_PERCENT * steps);
        } else if (type == "incubator_slot") {
            if (a.extraIncubatorSlots >= _settings.value("max_extra_incubator_slots", 2))
                throw HttpError(400, "Every incubator slot is bought");
            Spend(a, PriceOf("incubator_slot").value("price", 150));
            ++a.extraIncubatorSlots;
        } else if (type == "season_pass") {
            if (a.seasonPass) throw HttpError(400, "The season pass is already active");
            Spend(a, PriceOf("season_pass").value("price", 800));
            // The pass the client sells is the ultimate one, with its slots.
            a.seasonPass = true;
            a.ultimate = true;
            a.alienSlots += SEASON_PASS_ALIEN_SLOTS;
        } else if (type == "lucky_wheel" || type == "lucky_wheel_spin") {
            Spend(a, PriceOf("lucky_wheel").value("price", 50));
            // Stores a spin and does not turn the wheel. The coin-paid spin route uses up stored
            // spins before it charges.
            ++a.paidSpins;
        } else if (type == "shop_item") {
            const std::string itemUid = Text(ctx.body, "shop_item");
            // Stays null until an item matches, which is how a miss is recognised below. The item
            // is copied out because the shop walked through here is a temporary.
            Json item;
            for (const Json& section : _seed.value("shop", Json::array())) {
                for (const Json& i : section["items"]) {
                    if (i.value("uid", "") == itemUid) item = i;
                }
            }
            if (item.is_null()) throw HttpError(404, "Shop item not found");
            if (!item.value("is_available", true)) throw HttpError(400, "The item is not available");
            // The final price wins over the plain one, and an item with neither is free.
            int price = item.value("final_price", item.value("price", 0));
            // The share is taken off in whole coins, rounded down: 15 percent off a price of 99
            // gives 99 * 85 / 100 = 84. This happens per item, before the multiplier.
            for (const Json& d : a.discounts) {
                if (d.value("item_uid", "") == itemUid)
                    price = price * (100 - static_cast<int>(d.value("discount_percentage", 0.0))) / 100;
            }
            Spend(a, price * multiplier);
            // Every unit bought gives one egg for each alien the item lists: two aliens and a
            // multiplier of 3 give six eggs.
            for (int i = 0; i < multiplier; ++i) {
                for (const Json& alien : item["aliens"])
                    a.eggs.push_back(NewEgg(alien.value("key", _speciesOrder.front())));
            }
            // One entry for the whole purchase, whatever the multiplier. It keeps a copy of the
            // item and is listed among the user's items until it is acknowledged.
            a.shopRewards.push_back(Json{{"uid", NewId("reward")},
                                         {"shop_item", item},
                                         {"acked_at", nullptr},
                                         {"created_at", IsoTime(now)}});
            // The discount is used up by this purchase, so the next one pays the full price again.
            std::erase_if(a.discounts, [&](const Json& d) { return d.value("item_uid", "") == itemUid; });
        } else {
            throw HttpError(400, "Unknown \"tx_type\" \"" + type + "\"");
        }
        return Ok(Json{{"detail", "Payment accepted"}, {"coins", a.coins}});
    });
    add("POST", "/transactions/purchase/googleplay/", true, [this](Context& ctx) {
        Account& a = Player(ctx.uid);
        const std::string product = Text(ctx.body, "productId");
        const std::string token = Text(ctx.body, "purchaseToken");
        CheckReceiptSignature(token, product);
        // insert() tells whether the key is new, which does the test and the record in one step.
        // The set belongs to the world and not to an account, so a receipt credited to one player
        // is not credited to another. The prefix keeps the keys of the two stores apart.
        if (!_creditedReceipts.insert("google:" + token).second)
            return Ok(Detail("Purchase already credited"));
        CreditStoreProduct(a, product);
        return Ok(Json{{"detail", "Purchase credited"}, {"coins", a.coins}});
    });
    add("POST", "/transactions/purchase/appstore/", true, [this](Context& ctx) {
        Account& a = Player(ctx.uid);
        const std::string receipt = Text(ctx.body, "receiptData");
        const std::string product = Text(ctx.body, "productId");
        auto transaction = OptionalText(ctx.body, "transactionId");
        CheckReceiptSignature(receipt, product);
        const std::string key = "apple:" + (transaction && !transaction->empty() ? *transaction : receipt);
        if (!_creditedReceipts.insert(key).second) return Ok(Detail("Purchase already credited"));
        CreditStoreProduct(a, product);
        return Ok(Json{{"detail", "Purchase credited"}, {"coins", a.coins}});
    });
    add("PATCH", "/user/wallet/", true, [this](Context& ctx) {
        Account& a = Player(ctx.uid);
        a.wallet = Text(ctx.body, "wallet_addr");
        return Ok(Json{{"wallet_addr", a.wallet}});
    });
    add("PATCH", "/user/reward/decline/", true, [this](Context& ctx) {
        Player(ctx.uid).availableReward.reset();
        return Ok(Detail("Reward declined"));
    });
    add("PATCH", "/user/reward/", true, [](Context& ctx) {
        // Both texts are read for their checks alone. A missing one gets its own 400; otherwise
        // the fixed refusal below follows.
        Text(ctx.body, "address");
        Text(ctx.body, "signature");
        return Reply{400, Detail("No wallet reward is waiting")};
    });
    add("POST", "/transactions/", true, [this](Context& ctx) {
        Account& a = Player(ctx.uid);
        Json tx{{"uid", NewId("tx")},
                {"tx_type", Text(ctx.body, "tx_type")},
                {"multiplier", WholeNumber(ctx.body, "multiplier", 1, 100)}};
        // Filed under its uid on the player's account, so the routes below find a player's own
        // transactions and no one else's. The reply is the opened form with the multiplier, not
        // this record.
        a.transactions[tx["uid"]] = NewTransaction(tx);
        return Ok(tx);
    });
    add("POST", "/transactions/investment/", true, [this](Context& ctx) {
        Account& a = Player(ctx.uid);
        Text(ctx.body, "wallet_address");
        Json tx{{"uid", NewId("inv")},
                {"message", "Sign to confirm the purchase"},
                {"tx_type", Text(ctx.body, "tx_type")},
                {"multiplier", std::to_string(WholeNumber(ctx.body, "multiplier", 1, 100))}};
        // Investments share the map with plain transactions, so the transaction routes find them
        // as well. In this reply the multiplier is a text, where the plain route gives a number.
        a.transactions[tx["uid"]] = NewTransaction(tx);
        return Ok(tx);
    });
    add("PATCH", "/transactions/confirm-investment/" + id + "/", true, [this](Context& ctx) {
        Account& a = Player(ctx.uid);
        if (!a.transactions.count(ctx.params[0])) return Reply{404, Detail("Investment not found")};
        Text(ctx.body, "message");
        Text(ctx.body, "message_signature");
        // No wallet exists here to check a signature against, so nothing is ever paid this way.
        return Reply{400, Detail("Wallet signatures cannot be checked on the development server")};
    });
    add("PATCH", "/transactions/" + id + "/", true, [this](Context& ctx) {
        Account& a = Player(ctx.uid);
        auto found = a.transactions.find(ctx.params[0]);
        if (found == a.transactions.end()) return Reply{404, Detail("Transaction not found")};
        // Text throws before the record is touched if the hash is missing. Sending another hash
        // later replaces the first one and its time.
        found->second["tx_hash"] = Text(ctx.body, "tx_hash");
        found->second["submited_at"] = IsoTime(SystemClock::now());
        return Ok(found->second);
    });
    add("GET", "/transactions/" + id + "/", true, [this](Context& ctx) {
        Account& a = Player(ctx.uid);
        auto found = a.transactions.find(ctx.params[0]);
        if (found == a.transactions.end()) return Reply{404, Detail("Transaction not found")};
        return Ok(found->second);
    });

    // ------------------------------------------------------------ lucky wheel
    auto spin = [this](Account& a) {
        Json rewards = _seed.value("lucky_wheel", Json::array());
        if (rewards.empty()) throw HttpError(500, "No lucky-wheel rewards are seeded");
        // Each seeded entry is equally likely, so an entry listed twice comes up twice as often.
        // The upper bound of size minus one would wrap round on an empty list, which the line
        // above rules out.
        Json reward = rewards[std::uniform_int_distribution<std::size_t>(0, rewards.size() - 1)(_random)];
        reward["uid"] = NewId("spin");
        // Present in every reply and null unless the reward is an egg.
        reward["egg"] = nullptr;
        const std::string type = reward.value("reward_type", "NO_REWARD");
        if (type == "EGG_LOOTBOX") {
            Egg egg = NewEgg(RandomSpecies({}));
            // The reply's copy is made before the egg is moved into the account.
            reward["egg"] = EggJson(egg);
            a.eggs.push_back(std::move(egg));
        } else if (type == "PTS") {
            a.points += reward.value("value", 0);
        }
        return reward;
    };
    add("GET", "/lucky-wheel/check-free-spin/", true, [this](Context& ctx) {
        return Ok(Json{{"can_spin", !Player(ctx.uid).freeSpinUsed}});
    });
    // A paid spin is open while the player can pay for one: a spin bought already, the coins of
    // its price, or an egg to give (one not incubating).
    add("GET", "/lucky-wheel/check-mob-spin/", true, [this](Context& ctx) {
        Account& a = Player(ctx.uid);
        Json price = PriceOf("lucky_wheel");
        const bool eggToGive =
            std::any_of(a.eggs.begin(), a.eggs.end(), [](const Egg& e) { return !e.hatchAt.has_value(); });
        // Added to this request's own copy of the price entry, so the reply carries the price and
        // the answer together.
        price["can_spin"] = a.paidSpins > 0 || a.coins >= price.value("mobile_price", 50) || eggToGive;
        return Ok(price);
    });
    add("POST", "/lucky-wheel/free-spin/", true, [this, spin](Context& ctx) {
        Account& a = Player(ctx.uid);
        if (a.freeSpinUsed) throw HttpError(400, "The free spin was already used");
        a.freeSpinUsed = true;
        return Ok(spin(a));
    });
    // Paid with an egg: the egg named is given up.
    add("POST", "/lucky-wheel/spin/", true, [this, spin](Context& ctx) {
        Account& a = Player(ctx.uid);
        Egg& egg = FindEgg(a, Text(ctx.body, "uid"));
        if (egg.hatchAt) throw HttpError(400, "An incubating egg cannot pay for a spin");
        // Copied before the removal, since the egg is a reference into the vector that erase_if
        // rearranges.
        const std::string uid = egg.uid;
        std::erase_if(a.eggs, [&](const Egg& e) { return e.uid == uid; });
        return Ok(spin(a));
    });
    // Paid with coins: a spin bought already, else the price.
    add("POST", "/lucky-wheel/mob-spin/", true, [this, spin](Context& ctx) {
        Account& a = Player(ctx.uid);
        if (a.paidSpins > 0) {
            --a.paidSpins;
        } else {
            Spend(a, PriceOf("lucky_wheel").value("mobile_price", 50));
        }
        return Ok(spin(a));
    });
    for (const char* prefix : {"/lucky-wheel/", "/shop/discounts/"}) {
        // Both prefixes get the same three handlers. None of them touches the player's state; the
        // texts are read so that an incomplete request is refused.
        add("POST", std::string(prefix) + "points-available/", true, [](Context& ctx) {
            Text(ctx.body, "wallet_address");
            return Ok(Json{{"points", 0.0}});
        });
        add("POST", std::string(prefix) + "create-investment/", true, [](Context& ctx) {
            Text(ctx.body, "wallet_address");
            return Ok(Json{{"message", "Sign to confirm the investment"}});
        });
        add("POST", std::string(prefix) + "confirm-investment/", true, [](Context& ctx) {
            Text(ctx.body, "wallet_address");
            Text(ctx.body, "message");
            Text(ctx.body, "message_signature");
            return Reply{400, Detail("Wallet signatures cannot be checked on the development server")};
        });
    }

    // ------------------------------------------------------------ discounts
    auto discountItem = [this](const std::string& uid) {
        // The item is returned by value, because the shop walked through here is a temporary copy.
        // A miss throws, so the callers use the result without a test for null.
        for (const Json& section : _seed.value("shop", Json::array())) {
            for (const Json& i : section["items"]) {
                if (i.value("uid", "") == uid) return i;
            }
        }
        throw HttpError(404, "Shop item not found");
    };
    add("POST", "/shop/discounts/estimate/", true, [discountItem](Context& ctx) {
        // Called for its refusal of an unknown item; the item itself is not needed, as the
        // estimate is a constant.
        discountItem(Text(ctx.body, "uid"));
        Number(ctx.body, "points", 0, 1e9);
        return Ok(Json{{"amount", 0.0}});
    });
    // Every coin buys a tenth of a percent, up to half the price; a payment of the item then costs
    // its price less that share, in whole coins (as the coin payment charges it).
    // Whole percents: the client reads the percentage as an integer.
    auto discountPercent = [](double coins) { return std::min(50, static_cast<int>(coins / 10.0)); };
    // The percentage helper rounds down to whole percents: 125 coins give 12, 500 give 50, and
    // more than 500 add nothing. An estimate charges no coins and stores nothing.
    add("POST", "/shop/discounts/mobile/estimate/", true, [discountItem, discountPercent](Context& ctx) {
        Json item = discountItem(Text(ctx.body, "shop_item_uid"));
        const double coins = Number(ctx.body, "coins", 0, 1e9);
        const int price = item.value("final_price", item.value("price", 0));
        // The price that results, which the client shows as the item's.
        const int discounted = price * (100 - discountPercent(coins)) / 100;
        return Ok(Json{{"amount", static_cast<double>(discounted)}});
    });
    add("POST", "/shop/discounts/mobile/create/", true, [this, discountItem, discountPercent](Context& ctx) {
        Account& a = Player(ctx.uid);
        Json item = discountItem(Text(ctx.body, "shop_item_uid"));
        // At least one coin is needed here, where the estimate accepts zero. A fraction is
        // dropped, so 125.9 charges 125, and the limit of 1e9 fits an int.
        int coins = static_cast<int>(Number(ctx.body, "coins", 1, 1e9));
        const int percent = discountPercent(coins);
        Spend(a, coins);
        // Keeps at most one discount per item. The purchase applies each discount it finds for the
        // item in turn, so an older one left here would be taken off as well.
        std::erase_if(a.discounts,
                      [&](const Json& d) { return d.value("item_uid", "") == item.value("uid", ""); });
        Json discount{{"item_uid", item["uid"]},        {"item_title", item["title"]},
                      {"item_price", item["price"]},    {"invested_points", coins},
                      {"discount_percentage", percent}, {"created_at", IsoTime(SystemClock::now())}};
        a.discounts.push_back(discount);
        return Ok(Json{{"success", true},
                       {"spend_coins", coins},
                       {"discount_id", NewId("discount")},
                       {"discount_percentage", percent}});
    });
    add("GET", "/shop/discounts/active/", true, [this](Context& ctx) {
        Json list = Json::array();
        for (const Json& d : Player(ctx.uid).discounts) list.push_back(d);
        return Ok(list);
    });
    add("GET", "/shop/discounts/active/" + id + "/", true, [this](Context& ctx) {
        for (const Json& d : Player(ctx.uid).discounts) {
            // The uid in the path is the shop item's, not the "discount_id" of the create reply,
            // which is not stored.
            if (d.value("item_uid", "") == ctx.params[0]) return Ok(d);
        }
        return Reply{404, Detail("No discount on that item")};
    });

    // ------------------------------------------------------------ matchmaking
    add("GET", "/matches/status/", true, [this](Context&) {
        return Ok(
            _seed.value("game_status", Json{{"players_battle_arenas", 0}, {"players_open_universe", 0}}));
    });
    add("GET", "/matches/", true, [this](Context& ctx) {
        Account& a = Player(ctx.uid);
        // Null when the player is in no match. Both branches are wrapped in Json because the
        // conditional needs one common type.
        return Ok(Json{{"match", a.currentMatch.empty() ? Json(nullptr) : Json(a.currentMatch)}});
    });
    add("POST", "/matches/", true, [this](Context& ctx) { return Search(ctx, false); });
    auto stop = [this](Context& ctx) {
        // Shared by both DELETE routes. It works from the player's current match and reads nothing
        // from the path.
        Account& a = Player(ctx.uid);
        auto found = _matches.find(a.currentMatch);
        // A match still waiting for acceptance is called off; one under way goes on.
        if (found != _matches.end() && found->second->State() == MatchState::Waiting_Accept) {
            a.currentMatch.clear();
            // The document is deleted before the map entry is erased, because its path is built
            // from the entry's key.
            _documents.Delete("matches/" + found->first);
            _matches.erase(found);
        }
        // Done whether or not a match was called off, so the player leaves the queue in either
        // case and stopping twice gives the same reply.
        _documents.Delete("waitlist/" + a.uid);
        a.searchingSince.reset();
        return Ok(Detail("Search stopped"));
    };
    add("DELETE", "/matches/", true, stop);

    // Wraps an action on a match with the steps around it: find the player's match and side, act,
    // settle, write. An action that throws skips the last two, so a refused action writes no
    // document.
    auto withMatch = [this](std::function<Json(Match&, int, Context&)> f) {
        return [this, f = std::move(f)](Context& ctx) {
            int side = 0;
            Match& match = OwnMatch(ctx, side);
            Json reply = f(match, side, ctx);
            // Settled before the match is written, so that whatever settling changes is in place
            // when the document is made.
            SettleIfEnded(match);
            WriteMatch(match);
            return Ok(reply);
        };
    };
    add("POST", "/matches/" + id + "/accept/", true, withMatch([](Match& m, int side, Context&) {
            m.Accept(side, Clock::now());
            return Detail("Match accepted");
        }));
    add("POST", "/matches/" + id + "/alien/", true, withMatch([this](Match& m, int side, Context& ctx) {
            Account& a = Player(ctx.uid);
            OwnedAlien& alien = FindAlien(a, Text(ctx.body, "alien"));
            // The healing time may lie in the past and still be set, so the time is compared and
            // not just its presence.
            if (alien.unhealthyUntil && *alien.unhealthyUntil > SystemClock::now())
                throw HttpError(400, "The alien is still healing");
            if (alien.inMatch) throw HttpError(400, "The alien is in another match");
            // Pick comes before the flag: if the match refuses the alien by throwing, the alien
            // stays free for another one.
            m.Pick(side, FighterOf(a, alien), Clock::now());
            alien.inMatch = true;
            return Json{{"alien", alien.uid}};
        }));
    add("GET", "/matches/" + id + "/bet/detail/", true, withMatch([this](Match& m, int, Context& ctx) {
            // The player's side is judged by the coins held now; the opponent is always reported
            // as able to bet.
            return Json{{"bet_amount", m.BetAmount()},
                        {"bet_commission", m.BetCommission()},
                        {"user_can_bet", Player(ctx.uid).coins >= m.BetAmount()},
                        {"opponent_can_bet", true}};
        }));
    add("POST", "/matches/" + id + "/bet/accept/", true, withMatch([this](Match& m, int side, Context& ctx) {
            // Repeats the test behind "user_can_bet", since coins may have been spent after that
            // reply. No coins are taken in this handler itself.
            if (Player(ctx.uid).coins < m.BetAmount()) throw HttpError(400, "Not enough coins to bet");
            m.Bet(side, true, Clock::now());
            return Detail("Bet accepted");
        }));
    add("POST", "/matches/" + id + "/bet/decline/", true, withMatch([](Match& m, int side, Context&) {
            m.Bet(side, false, Clock::now());
            return Detail("Bet declined");
        }));
    add("POST", "/matches/" + id + "/boon/", true, withMatch([](Match& m, int side, Context& ctx) {
            m.ChooseBoon(side, Text(ctx.body, "boon"), Clock::now());
            return Detail("Boon chosen");
        }));
    add("POST", "/matches/" + id + "/attack/", true, withMatch([](Match& m, int side, Context& ctx) {
            m.Act(side, Text(ctx.body, "attack"), Clock::now());
            return Detail("Action accepted");
        }));
    add("POST", "/matches/" + id + "/fwd/", true, withMatch([](Match& m, int side, Context& ctx) {
            m.Forward(side, Text(ctx.body, "state"), Clock::now());
            // Read after the call, so the reply names the state the match is in then, which need
            // not be the one the client sent.
            return Json{{"state", StateName(m.State())}};
        }));
    add("POST", "/matches/" + id + "/surrender/", true, withMatch([](Match& m, int side, Context&) {
            m.Surrender(side, Clock::now());
            return Detail("Surrendered");
        }));
    // Not wrapped in withMatch: asking for a result settles the match but does not write its
    // document again.
    add("GET", "/matches/" + id + "/result/", true, [this](Context& ctx) {
        int side = 0;
        Match& match = OwnMatch(ctx, side);
        if (!match.Ended()) throw HttpError(400, "The match is not over");
        // Comes before the lookup, because at() throws when no result is filed under the match's
        // id.
        SettleIfEnded(match);
        return Ok(Player(ctx.uid).results.at(match.Id()));
    });
    // Arena searches name the arena in the path; registered last so the routes above win.
    add("POST", "/matches/" + id, true, [this](Context& ctx) { return Search(ctx, true); });
    // Stops the search in the same way as the path without an arena; the arena named here is not
    // compared with anything.
    add("DELETE", "/matches/" + id, true, stop);
    return routes;
}

}  // namespace vxc::devserver
