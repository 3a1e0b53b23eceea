/*
 * Checks the payment operations of TransactionService: prices, transactions, investments, store
 * receipts, rewards and coin payments. Most of it is tables of rows that TransactionTable::Run
 * plays one by one: it scripts the reply, runs the operation and compares the request, the errors,
 * the number of successes and whether a record came back. Small adapters bring operations with and
 * without a record to one signature, so that one loop can run them. The last tests read single
 * fields of the replies and let the callbacks throw.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/services/TransactionService.h"
#include "tests/client/services/ServiceFixture.h"

namespace vxc::testing {
namespace {

using engine::Task;
using Tx = TransactionService;

// The start of the message for a failed status in operations that return no record. The server's
// body follows it, so a row appends the body it scripted; with an empty body the prefix is the
// whole text.
constexpr char CORE_FAILURE_PREFIX[] = "API call attempt 1 failed: Error Message: {*} - Response Body: ";

class TransactionServiceTest : public ServiceFixture {
protected:
    // Gives a new service on the fixture's server for each call; what carries over from row to row
    // in a table is the fixture, not the service.
    Tx Transactions() const { return Tx(_server.BaseUrl(), false, _network.Transport()); }
};

// True when the operation came back with its record.
template <class T>
Task<bool> Present(Task<std::shared_ptr<T>> task) {
    // The task is taken by value and so lives in this coroutine's frame, where it remains until
    // the result is there. The record itself is dropped, and just its presence is passed on.
    co_return (co_await task) != nullptr;
}
// Fits an operation without a record into the same signature. It yields false after the operation
// ends, so these rows leave record at its default and are judged by their successes.
Task<bool> NoRecord(Task<void> task) {
    co_await task;
    co_return false;
}
// A record callback that only counts.
template <class T>
std::function<void(const std::shared_ptr<T>&)> Counting(const std::function<void()>& onSuccess) {
    // Copies onSuccess, because the returned callback may be called after the reference parameter
    // is gone. T is named at the call, since nothing in the argument would let the compiler deduce
    // it.
    return [onSuccess](const std::shared_ptr<T>&) { onSuccess(); };
}

// One operation with its reply and the expected outcome. The fields are named in this order by the
// rows, and C++ requires designated initialisers to keep it. Left alone, successes and record
// describe a failure, so a row for a good call has to claim its success explicitly.
struct Row {
    std::string name{};
    std::function<Task<bool>(const Tx&, std::function<void()>, BaseService::OnError)> run{};
    // An empty object is a readable record for the price requests, so their rows need a reply of
    // their own just for failures or for particular values.
    ScriptedReply reply = Reply(200, "{}");
    // The request the server must see; no verb: nothing is sent.
    std::string verb{};
    std::string path{};
    std::string body{};
    // What onError receives; empty: no error.
    std::string error{};
    // A count and not a flag, so that a callback called twice fails the row.
    int successes = 0;
    // Whether the returned pointer was set. It is checked apart from successes because the
    // callback and the return value are two ways to the same record.
    bool record = false;
};

// The rows of one group run against the same fixture.
class TransactionTable : public TransactionServiceTest {
protected:
    // Plays the rows in order on one fixture, so requests pile up on the server between them. A
    // row should therefore script what it needs and not rely on the row before it.
    void Run(const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            // Rows fail at the same source lines, so the name is what tells them apart in the
            // output.
            SCOPED_TRACE(row.name);
            const std::size_t sentBefore = _server.RequestCount();
            // Scripted before the service runs, since the reply has to be waiting when the request
            // arrives. A row without a verb expects the operation to refuse its arguments and
            // scripts nothing.
            if (!row.verb.empty()) _server.Script(row.verb, row.path, row.reply);
            std::vector<std::string> errors;
            int successes = 0;
            const Tx service = Transactions();
            // The callbacks refer to locals of this turn of the loop, and Await returns with the
            // result before these go out of scope.
            const bool record = Await(row.run(
                service, [&] { ++successes; }, [&](const std::string& e) { errors.push_back(e); }));
            ExpectExchange(row, sentBefore, errors);
            // Skipped when nothing was sent, because back() would then show the request of an
            // earlier row. An id like "t1?all=1" that was not escaped would leave its tail in the
            // query and fail here.
            if (!row.verb.empty()) {
                EXPECT_TRUE(_server.Requests().back().query.empty());
            }
            // Together these two catch a half success: a record returned without a callback, or a
            // callback for an operation that then gave nothing back.
            EXPECT_EQ(successes, row.successes);
            EXPECT_EQ(record, row.record);
        }
    }
};

TEST_F(TransactionTable, PriceAndTransactionStateRequests) {
    // Returns an operation for the given id. The inner lambda captures id by copy, because the
    // parameter ends when this call returns and the row runs later.
    const auto revive = [](std::string id) {
        return [id](auto& s, auto ok, auto onError) {
            return Present(s.GetAlienRevivePrice(id, Counting<DynamicTimePriceResponse>(ok), onError));
        };
    };
    // Named because the failure rows share it. Their errors carry the name FetchDataAsync and not
    // that of the operation, so they check the common fetching step, with the season pass as the
    // example.
    const auto seasonPass = [](auto& s, auto ok, auto onError) {
        return Present(s.GetSeasonPassPrice(Counting<PriceResponse>(ok), onError));
    };
    // The empty id is not refused here: it is sent and gives "/transactions/price/alien-revive//".
    // The row with status 500 has a body that would read as a price of 0, so the status must be
    // looked at before the body, or a failure would show up as something free.
    Run({
        {.name = "alien revive",
         .run = revive("a1"),
         .reply = Reply(200, R"({"price":1.5,"minutes":12})"),
         .verb = "GET",
         .path = "/transactions/price/alien-revive/a1/",
         .successes = 1,
         .record = true},
        {.name = "an empty id gives an empty segment",
         .run = revive(""),
         .verb = "GET",
         .path = "/transactions/price/alien-revive//",
         .successes = 1,
         .record = true},
        {.name = "egg time",
         .run =
             [](auto& s, auto ok, auto onError) {
                 return Present(s.GetEggPrice("e1", Counting<DynamicTimePriceResponse>(ok), onError));
             },
         .verb = "GET",
         .path = "/transactions/price/egg/e1/",
         .successes = 1,
         .record = true},
        {.name = "egg chance",
         .run =
             [](auto& s, auto ok, auto onError) {
                 // Has a record type of its own, which also holds the number of steps.
                 return Present(s.GetEggChancePrice("e1", Counting<EggChancePriceResponse>(ok), onError));
             },
         .verb = "GET",
         .path = "/transactions/price/egg-chance/e1/",
         .successes = 1,
         .record = true},
        {.name = "incubator slot",
         .run =
             [](auto& s, auto ok, auto onError) {
                 return Present(s.GetIncubatorSlotPrice(Counting<PriceResponse>(ok), onError));
             },
         .verb = "GET",
         .path = "/transactions/price/incubator-slot/",
         .successes = 1,
         .record = true},
        {.name = "season pass",
         .run = seasonPass,
         .verb = "GET",
         .path = "/transactions/price/season-pass/",
         .successes = 1,
         .record = true},
        {.name = "lucky wheel spin",
         .run =
             [](auto& s, auto ok, auto onError) {
                 // This price is asked for under "/lucky-wheel/" and not under
                 // "/transactions/price/" like the ones above, yet it comes back as the same
                 // PriceResponse.
                 return Present(s.GetLuckyWheelPrice(Counting<PriceResponse>(ok), onError));
             },
         .verb = "GET",
         .path = "/lucky-wheel/check-mob-spin/",
         .successes = 1,
         .record = true},
        {.name = "transaction state",
         .run =
             [](auto& s, auto ok, auto onError) {
                 // Reads the path to which PatchStoreTransactionHash writes in the next test; the
                 // verb is what separates the two.
                 return Present(s.GetTransactionHash("t1", Counting<TransactionHashResponse>(ok), onError));
             },
         .verb = "GET",
         .path = "/transactions/t1/",
         .successes = 1,
         .record = true},
        {.name = "an id that would leave its segment stays in it",
         .run =
             [](auto& s, auto ok, auto onError) {
                 // The row expects the question mark inside the path, so the id has to be escaped
                 // on its way to the server.
                 return Present(
                     s.GetTransactionHash("t1?all=1", Counting<TransactionHashResponse>(ok), onError));
             },
         .verb = "GET",
         .path = "/transactions/t1?all=1/",
         .successes = 1,
         .record = true},
        {.name = "an error body is no price of 0",
         .run = seasonPass,
         .reply = Reply(500, R"({"price":0})"),
         .verb = "GET",
         .path = "/transactions/price/season-pass/",
         .error = "[TransactionService] FetchDataAsync: Request failed with HTTP status 500"},
        {.name = "empty reply",
         .run = seasonPass,
         .reply = Reply(200, ""),
         .verb = "GET",
         .path = "/transactions/price/season-pass/",
         .error = "[TransactionService] FetchDataAsync: Could not Fetch Data, response invalid"},
        {.name = "null",
         .run = seasonPass,
         .reply = Reply(200, "null"),
         .verb = "GET",
         .path = "/transactions/price/season-pass/",
         .error = "[TransactionService] FetchDataAsync: Deserialized object is null"},
        {.name = "not JSON",
         .run = seasonPass,
         .reply = Reply(200, "price: 3"),
         .verb = "GET",
         .path = "/transactions/price/season-pass/",
         .error = "[TransactionService] FetchDataAsync: An unexpected error occurred: {*}"},
    });
}

// The rows follow the steps of a payment: store the wallet, open a transaction, record its hash.
// They do not feed each other, though: "t1" in the later rows is written out and not taken from an
// earlier reply.
TEST_F(TransactionTable, WalletPaymentChain) {
    // The three subjects are plain strings where an empty one means "none". Such a subject is left
    // out of the body: ("coins_pack", 1, "", "e1", "") sends the type, the multiplier and "egg",
    // with no "alien" or "shop_item" key.
    const auto init = [](std::string type, int multiplier, std::string alien, std::string egg,
                         std::string shop) {
        // Copies the arguments into the operation, since they are gone by the time the row runs.
        return [=](auto& s, auto ok, auto onError) {
            return Present(s.PostInitTransactionRequest(type, multiplier, alien, egg, shop,
                                                        Counting<InitTransactionResponse>(ok), onError));
        };
    };
    // A reply with the uid that a started transaction must have. It serves the rows for other
    // types and subjects as well, because the reply is not compared with what was asked.
    const std::string opened = R"({"uid":"t1","tx_type":"coins_pack","multiplier":1})";
    // Status 201 counts as success like 200. A reply without a uid is an error even with status
    // 200, for without the uid the hash could not be recorded later. A multiplier of 0 is refused
    // before anything is sent; the lowest one used here is 1.
    Run({
        {.name = "store the wallet",
         .run =
             [](auto& s, auto ok, auto onError) {
                 return Present(
                     s.PatchStoreUserWallet("0xabc", Counting<StoreUserWalletResponse>(ok), onError));
             },
         .reply = Reply(200, R"({"wallet_addr":"0xabc"})"),
         .verb = "PATCH",
         .path = "/user/wallet/",
         .body = R"({"wallet_addr":"0xabc"})",
         .successes = 1,
         .record = true},
        {.name = "store the wallet without an address",
         .run =
             [](auto& s, auto ok, auto onError) {
                 // An empty address is caught in the service, so the row expects an error and no
                 // request.
                 return Present(s.PatchStoreUserWallet("", Counting<StoreUserWalletResponse>(ok), onError));
             },
         .error = "[TransactionService] PatchStoreUserWallet: walletAddress is required."},
        {.name = "open a transaction without subjects",
         .run = init("coins_pack", 1, "", "", ""),
         .reply = Reply(201, opened),
         .verb = "POST",
         .path = "/transactions/",
         .body = R"({"tx_type":"coins_pack","multiplier":1})",
         .successes = 1,
         .record = true},
        {.name = "open a transaction for an egg",
         .run = init("coins_pack", 1, "", "e1", ""),
         .reply = Reply(201, opened),
         .verb = "POST",
         .path = "/transactions/",
         .body = R"({"tx_type":"coins_pack","multiplier":1,"egg":"e1"})",
         .successes = 1,
         .record = true},
        {.name = "open a transaction with every subject",
         .run = init("shop_item", 2, "a1", "e1", "s1"),
         .reply = Reply(201, opened),
         .verb = "POST",
         .path = "/transactions/",
         .body = R"({"tx_type":"shop_item","multiplier":2,"alien":"a1","egg":"e1","shop_item":"s1"})",
         .successes = 1,
         .record = true},
        {.name = "open a transaction without a type",
         .run = init("", 1, "", "", ""),
         .error = "[TransactionService] PostInitTransactionRequest: Transaction type is required."},
        {.name = "open a transaction of no units",
         .run = init("coins_pack", 0, "", "", ""),
         .error = "[TransactionService] PostInitTransactionRequest: Multiplier must be greater than 0."},
        {.name = "a refused start yields no transaction",
         .run = init("coins_pack", 1, "", "", ""),
         .reply = Reply(400, R"({"multiplier":1})"),
         .verb = "POST",
         .path = "/transactions/",
         .body = R"({"tx_type":"coins_pack","multiplier":1})",
         .error = "[TransactionService] SendAndFetchDataAsync: Request failed with HTTP status 400"},
        {.name = "a start without a uid yields no transaction",
         .run = init("coins_pack", 1, "", "", ""),
         .reply = Reply(200, R"({"tx_type":"coins_pack","multiplier":1})"),
         .verb = "POST",
         .path = "/transactions/",
         .body = R"({"tx_type":"coins_pack","multiplier":1})",
         .error = "[TransactionService] SendAndFetchDataAsync: An unexpected error occurred: "
                  "Transaction uid is missing from the response"},
        {.name = "record the hash",
         .run =
             [](auto& s, auto ok, auto onError) {
                 // The transaction's uid goes into the path and just the hash into the body.
                 return Present(s.PatchStoreTransactionHash("t1", "0xhash",
                                                            Counting<TransactionHashResponse>(ok), onError));
             },
         .reply = Reply(200, R"({"uid":"t1","tx_hash":"0xhash"})"),
         .verb = "PATCH",
         .path = "/transactions/t1/",
         .body = R"({"tx_hash":"0xhash"})",
         .successes = 1,
         .record = true},
        {.name = "record no hash",
         .run =
             [](auto& s, auto ok, auto onError) {
                 // The uid is present, so the complaint can come from nothing but the empty hash.
                 return Present(
                     s.PatchStoreTransactionHash("t1", "", Counting<TransactionHashResponse>(ok), onError));
             },
         .error = "[TransactionService] PatchStoreTransactionHash: TxHash type is required."},
        {.name = "record the hash, empty reply",
         .run =
             [](auto& s, auto ok, auto onError) {
                 // This operation has to return a record, so an empty reply is a failure despite
                 // status 200. The purchases in the tests below return none and accept the same
                 // reply.
                 return Present(s.PatchStoreTransactionHash("t1", "0xhash",
                                                            Counting<TransactionHashResponse>(ok), onError));
             },
         .reply = Reply(200, ""),
         .verb = "PATCH",
         .path = "/transactions/t1/",
         .body = R"({"tx_hash":"0xhash"})",
         .error =
             "[TransactionService] SendAndFetchDataAsync: Could not Send and Fetch Data, response invalid"},
    });
}

// An investment takes two calls: create returns a message, and confirm sends that message back
// with a signature for it. The rows use "sign me" for both but run each call on its own.
TEST_F(TransactionTable, ShopItemInvestments) {
    // The multiplier is fixed at 2, so createBody can serve every row that sends something.
    const auto create = [](std::string wallet, std::string type, std::string item) {
        return [=](auto& s, auto ok, auto onError) {
            return Present(s.CreateShopItemInvestment(
                wallet, type, 2, item, Counting<CreateShopItemInvestmentResponse>(ok), onError));
        };
    };
    // The uid ends up in the path, while message and signature form the body. The three are
    // strings of the same type, so a swap would compile and show up just in the compared request.
    const auto confirm = [](std::string message, std::string signature, std::string uid) {
        return [=](auto& s, auto ok, auto onError) {
            return Present(s.ConfirmShopItemInvestment(
                message, signature, uid, Counting<ConfirmShopItemInvestmentResponse>(ok), onError));
        };
    };
    // Shared by the good and the failing rows: what the server answers must not change what was
    // sent. The body is complete, since create refuses an empty wallet, type or item before
    // sending.
    const std::string createBody =
        R"({"wallet_address":"0xw","tx_type":"shop_item","multiplier":2,"shop_item":"s1"})";
    const std::string confirmBody = R"({"message":"sign me","message_signature":"sig"})";
    // An unreadable reply to create is reported in a sentence made for the player, without the
    // service's prefix, while the same fault in confirm gives the usual "An unexpected error
    // occurred". The row with status 402 has a readable uid in its body and must still yield no
    // investment.
    Run({
        {.name = "create",
         .run = create("0xw", "shop_item", "s1"),
         .reply = Reply(201, R"({"uid":"i1","message":"sign me","multiplier":"2"})"),
         .verb = "POST",
         .path = "/transactions/investment/",
         .body = createBody,
         .successes = 1,
         .record = true},
        {.name = "create without a wallet",
         .run = create("", "shop_item", "s1"),
         .error = "[TransactionService] CreateShopItemInvestment: walletAddress is required."},
        {.name = "create without a type",
         .run = create("0xw", "", "s1"),
         .error = "[TransactionService] CreateShopItemInvestment: tx_type is required."},
        {.name = "create without an item",
         .run = create("0xw", "shop_item", ""),
         .error = "[TransactionService] CreateShopItemInvestment: shopItem is required."},
        {.name = "create, not JSON",
         .run = create("0xw", "shop_item", "s1"),
         .reply = Reply(200, "insufficient"),
         .verb = "POST",
         .path = "/transactions/investment/",
         .body = createBody,
         .error = "We are unable to process your request. Please check your balance and try again later."},
        {.name = "create, empty reply",
         .run = create("0xw", "shop_item", "s1"),
         .reply = Reply(200, ""),
         .verb = "POST",
         .path = "/transactions/investment/",
         .body = createBody,
         .error = "[TransactionService] CreateShopItemInvestment: Response invalid"},
        {.name = "create, refused",
         .run = create("0xw", "shop_item", "s1"),
         .reply = Reply(402, R"({"uid":"i1"})"),
         .verb = "POST",
         .path = "/transactions/investment/",
         .body = createBody,
         .error = "[TransactionService] CreateShopItemInvestment: Request failed with HTTP status 402"},
        {.name = "confirm",
         .run = confirm("sign me", "sig", "abc"),
         .reply = Reply(200, R"({"uid":"abc","amount":5})"),
         .verb = "PATCH",
         .path = "/transactions/confirm-investment/abc/",
         .body = confirmBody,
         .successes = 1,
         .record = true},
        {.name = "confirm, null",
         .run = confirm("sign me", "sig", "abc"),
         .reply = Reply(200, "null"),
         .verb = "PATCH",
         .path = "/transactions/confirm-investment/abc/",
         .body = confirmBody,
         .error = "[TransactionService] ConfirmShopItemInvestment: Deserialized object is null"},
        {.name = "confirm, not JSON",
         .run = confirm("sign me", "sig", "abc"),
         .reply = Reply(200, "{"),
         .verb = "PATCH",
         .path = "/transactions/confirm-investment/abc/",
         .body = confirmBody,
         .error = "[TransactionService] ConfirmShopItemInvestment: An unexpected error occurred: {*}"},
        {.name = "confirm without a message",
         .run = confirm("", "sig", "abc"),
         .error = "[TransactionService] ConfirmShopItemInvestment: message is required."},
        {.name = "confirm without a signature",
         .run = confirm("sign me", "", "abc"),
         .error = "[TransactionService] ConfirmShopItemInvestment: signature is required."},
        {.name = "confirm without a uid",
         .run = confirm("sign me", "sig", ""),
         .error = "[TransactionService] ConfirmShopItemInvestment: uid is required."},
    });
}

// These operations return no record, so the status decides: an empty reply with status 200 is a
// success, and a refusal with a readable body is none. The refusal reaches onError as the text of
// the shared request code followed by the server's body.
TEST_F(TransactionTable, RewardsAndStoreReceiptsSucceedOnlyOnTheServersWord) {
    // Token first, product second, while the body names the product first. Both are strings, so
    // the rows use values that cannot be mistaken for each other.
    const auto google = [](std::string token, std::string product) {
        return [=](auto& s, auto ok, auto onError) {
            return NoRecord(s.PurchaseGooglePlay(token, product, ok, onError));
        };
    };
    // The transaction id is optional. Without one the body still has the key, with null as its
    // value, unlike the empty subjects of PostInitTransactionRequest, which are left out.
    const auto apple = [](std::string receipt, std::string product, std::optional<std::string> id) {
        return [=](auto& s, auto ok, auto onError) {
            return NoRecord(s.PurchaseAppStore(receipt, product, id, ok, onError));
        };
    };
    // Each refusal row empties one argument and keeps the others filled, so the expected message
    // belongs to one check alone. The row with status 409 has an empty body, and its error ends
    // right after the prefix.
    Run({
        {.name = "claim",
         .run = [](auto& s, auto ok,
                   auto onError) { return NoRecord(s.ClaimUserReward("0xw", "sig", ok, onError)); },
         .reply = Reply(200, ""),
         .verb = "PATCH",
         .path = "/user/reward/",
         .body = R"({"address":"0xw","signature":"sig"})",
         .successes = 1},
        {.name = "claim without a signature",
         .run = [](auto& s, auto ok,
                   auto onError) { return NoRecord(s.ClaimUserReward("0xw", "", ok, onError)); },
         .error = "[TransactionService] ClaimUserReward: signature is required."},
        {.name = "claim without a wallet",
         .run = [](auto& s, auto ok,
                   auto onError) { return NoRecord(s.ClaimUserReward("", "sig", ok, onError)); },
         .error = "[TransactionService] ClaimUserReward: walletAddress is required."},
        {.name = "decline sends the empty text",
         .run = [](auto& s, auto ok, auto onError) { return NoRecord(s.DeclineUserReward(ok, onError)); },
         .reply = Reply(200, ""),
         .verb = "PATCH",
         .path = "/user/reward/decline/",
         .successes = 1},
        {.name = "google play",
         .run = google("payload-SECRET-tok", "coins_500"),
         .reply = Reply(200, R"({"coins":500})"),
         .verb = "POST",
         .path = "/transactions/purchase/googleplay/",
         .body = R"({"productId":"coins_500","purchaseToken":"payload-SECRET-tok"})",
         .successes = 1},
        {.name = "google play, refused receipt is no purchase",
         .run = google("payload-SECRET-tok", "coins_500"),
         .reply = Reply(400, R"({"detail":"invalid"})"),
         .verb = "POST",
         .path = "/transactions/purchase/googleplay/",
         .body = R"({"productId":"coins_500","purchaseToken":"payload-SECRET-tok"})",
         .error = std::string(CORE_FAILURE_PREFIX) + R"({"detail":"invalid"})"},
        {.name = "google play without a token",
         .run = google("", "coins_500"),
         .error = "[TransactionService] PurchaseGooglePlay: purchaseToken is required."},
        {.name = "google play without a product",
         .run = google("payload-SECRET-tok", ""),
         .error = "[TransactionService] PurchaseGooglePlay: productId is required."},
        {.name = "app store without a transaction id",
         .run = apple("payload-SECRET-rcpt", "coins_500", std::nullopt),
         .reply = Reply(200, ""),
         .verb = "POST",
         .path = "/transactions/purchase/appstore/",
         .body = R"({"receiptData":"payload-SECRET-rcpt","productId":"coins_500","transactionId":null})",
         .successes = 1},
        {.name = "app store with a transaction id, refused",
         .run = apple("payload-SECRET-rcpt", "coins_500", "1000"),
         .reply = Reply(409, ""),
         .verb = "POST",
         .path = "/transactions/purchase/appstore/",
         .body = R"({"receiptData":"payload-SECRET-rcpt","productId":"coins_500","transactionId":"1000"})",
         .error = CORE_FAILURE_PREFIX},
        {.name = "app store without a receipt",
         .run = apple("", "coins_500", "1000"),
         .error = "[TransactionService] PurchaseAppStore: receiptData is required."},
        {.name = "app store without a product",
         .run = apple("payload-SECRET-rcpt", "", "1000"),
         .error = "[TransactionService] PurchaseAppStore: productId is required."},
    });
}

// The coin payments share the path "/transactions/coins/", and "tx_type" in the body tells the
// server which one is meant. The comparison of the body is therefore what tells one purchase from
// another here.
TEST_F(TransactionTable, CoinPaymentsSucceedOnlyOnTheServersWord) {
    // The part common to the payments that go through: a good status with an empty reply, and one
    // success. The body is the whole expected request, so an extra key would have to be written
    // here too.
    const auto sent = [](std::string body) {
        return Row{.reply = Reply(200, ""),
                   .verb = "POST",
                   .path = "/transactions/coins/",
                   .body = std::move(body),
                   .successes = 1};
    };
    // Completes a row from sent(). It takes the row by value, so it fills in a copy of its own.
    // decltype(Row::run) lets a lambda convert to the stored function type at the call and follows
    // the field if its type changes.
    const auto named = [](Row row, std::string name, decltype(Row::run) run) {
        row.name = std::move(name);
        row.run = std::move(run);
        return row;
    };
    // A row for arguments that the service turns down. It names no verb, so Run expects no
    // request, and successes stays 0. The message serves both as the row's name and as the end of
    // the error, so it is copied and not moved.
    const auto refused = [](std::string operation, std::string message, decltype(Row::run) run) {
        return Row{.name = message,
                   .run = std::move(run),
                   .error = "[TransactionService] " + operation + ": " + message};
    };
    Run({
        named(sent(R"({"tx_type":"alien_revive","multiplier":3,"alien":"a1"})"), "revive",
              [](auto& s, auto ok, auto e) {
                  // The type comes first and the uid second, while the multiplier 3 stands between
                  // type and alien in the body.
                  return NoRecord(s.PurchaseReviveAlienPaymentWithCoins("alien_revive", "a1", 3, ok, e));
              }),
        refused("PurchaseReviveAlienPaymentWithCoins", "Alien UID is required.",
                [](auto& s, auto ok, auto e) {
                    // The type is filled in and the uid is not; the next row turns this round, so
                    // both checks are seen.
                    return NoRecord(s.PurchaseReviveAlienPaymentWithCoins("alien_revive", "", 3, ok, e));
                }),
        refused("PurchaseReviveAlienPaymentWithCoins", "Transaction type is required.",
                [](auto& s, auto ok, auto e) {
                    return NoRecord(s.PurchaseReviveAlienPaymentWithCoins("", "a1", 3, ok, e));
                }),
        named(sent(R"({"tx_type":"egg_boost_time","multiplier":5,"egg":"e1"})"), "hatch time",
              [](auto& s, auto ok, auto e) {
                  return NoRecord(s.PurchaseBoostEggHatchTimeWithCoins("egg_boost_time", "e1", 5, ok, e));
              }),
        refused("PurchaseBoostEggHatchTimeWithCoins", "Multiplier must be greater than 0.",
                [](auto& s, auto ok, auto e) {
                    // A multiplier of 0 is the edge that must be refused; the row above sends 5.
                    return NoRecord(s.PurchaseBoostEggHatchTimeWithCoins("egg_boost_time", "e1", 0, ok, e));
                }),
        named(sent(R"({"tx_type":"egg_boost_chance_rare","multiplier":2,"egg":"e1"})"), "hatch chance",
              [](auto& s, auto ok, auto e) {
                  // Sends the same keys as the hatch time payment, so only the type in the body
                  // keeps the two apart.
                  return NoRecord(
                      s.PurchaseBoostEggChanceTimeWithCoins("egg_boost_chance_rare", "e1", 2, ok, e));
              }),
        refused("PurchaseBoostEggChanceTimeWithCoins", "Egg UID is required.",
                [](auto& s, auto ok, auto e) {
                    return NoRecord(
                        s.PurchaseBoostEggChanceTimeWithCoins("egg_boost_chance_rare", "", 2, ok, e));
                }),
        named(sent(R"({"tx_type":"incubator_slot"})"), "incubator slot",
              [](auto& s, auto ok, auto e) {
                  // Has no multiplier and no subject: the body consists of the type alone, without
                  // empty or null keys.
                  return NoRecord(s.PurchaseIncubatorSlotWithCoins("incubator_slot", ok, e));
              }),
        refused(
            "PurchaseIncubatorSlotWithCoins", "Transaction type is required.",
            [](auto& s, auto ok, auto e) { return NoRecord(s.PurchaseIncubatorSlotWithCoins("", ok, e)); }),
        named(sent(R"({"tx_type":"season_pass"})"), "season pass",
              [](auto& s, auto ok, auto e) {
                  return NoRecord(s.PurchaseSeasonPassWithCoins("season_pass", ok, e));
              }),
        named(sent(R"({"tx_type":"lucky_wheel_spin"})"), "wheel spin",
              [](auto& s, auto ok, auto e) {
                  return NoRecord(s.PurchaseLuckyWheelSpinWithCoins("lucky_wheel_spin", ok, e));
              }),
        named(sent(R"({"tx_type":"shop_item","multiplier":0,"shop_item":"s1"})"),
              "shop item, multiplier unchecked",
              [](auto& s, auto ok, auto e) {
                  // The multiplier 0 is sent as it is, whereas PurchaseBoostEggHatchTimeWithCoins
                  // refuses it. The order of arguments differs as well: the item's uid comes
                  // before the type, and since both are strings the compiler would not notice a
                  // swap.
                  return NoRecord(s.PurchaseShopItemWithCoins("s1", "shop_item", 0, ok, e));
              }),
        refused("PurchaseShopItemWithCoins", "Shop UID is required.",
                [](auto& s, auto ok, auto e) {
                    return NoRecord(s.PurchaseShopItemWithCoins("", "shop_item", 1, ok, e));
                }),
        {.name = "a refused payment is no purchase",
         .run = [](auto& s, auto ok,
                   auto e) { return NoRecord(s.PurchaseSeasonPassWithCoins("season_pass", ok, e)); },
         .reply = Reply(400, R"({"detail":"not enough coins"})"),
         .verb = "POST",
         .path = "/transactions/coins/",
         .body = R"({"tx_type":"season_pass"})",
         .error = std::string(CORE_FAILURE_PREFIX) + R"({"detail":"not enough coins"})"},
    });
}

TEST_F(TransactionServiceTest, RepliesReadTheServersKeys) {
    // The replies can be scripted together, since the five paths differ and each is asked once.
    // "extra" is a key that the record does not know and that must not stop the reading.
    _server.Script("GET", "/transactions/price/alien-revive/a1/",
                   Reply(200, R"({"price":1.5,"price_string":"1.50","mobile_price":30,"minutes":12.5,
                                  "unit_amount":0.12,"mobile_unit_amount":2.4,"extra":true})"));
    // Nothing but an empty object, to see which values a price takes when the keys are missing.
    _server.Script("GET", "/transactions/price/season-pass/", Reply(200, "{}"));
    _server.Script("GET", "/transactions/price/egg-chance/e1/", Reply(200, R"({"price":2,"max_steps":4})"));
    // The key is spelt "submited_at" here, with a single t in the middle, and this is the spelling
    // that fills SubmittedAt.
    _server.Script("GET", "/transactions/t1/",
                   Reply(200, R"({"uid":"t1","amount":7,"created_at":"2024-01-05T10:00:00Z",
                                  "submited_at":"2024-01-05T10:01:00Z","approved_at":null})"));
    // The usual spelling, which is not read: SubmittedAt stays empty for this one.
    _server.Script("GET", "/transactions/t2/",
                   Reply(200, R"({"uid":"t2","submitted_at":"2024-01-05T10:01:00Z"})"));
    const Tx service = Transactions();

    std::shared_ptr<DynamicTimePriceResponse> delivered;
    const auto revive = Await(service.GetAlienRevivePrice(
        "a1", [&](const std::shared_ptr<DynamicTimePriceResponse>& price) { delivered = price; }));
    // Fatal, because the lines below read through the pointer.
    ASSERT_TRUE(revive);
    EXPECT_EQ(delivered, revive);  // the very record
    EXPECT_FLOAT_EQ(revive->Price, 1.5f);
    EXPECT_EQ(revive->PriceString, "1.50");
    EXPECT_FLOAT_EQ(revive->MobilePrice, 30.0f);
    EXPECT_FLOAT_EQ(revive->Minutes, 12.5f);
    // Values such as 0.12 are rounded in a float, so the comparison allows a small difference.
    EXPECT_FLOAT_EQ(revive->UnitAmount, 0.12f);
    EXPECT_FLOAT_EQ(revive->MobileUnitAmount, 2.4f);

    const auto empty = Await(service.GetSeasonPassPrice());
    ASSERT_TRUE(empty);
    // An exact comparison is fine here, as the 0 is a default and not the result of rounding.
    EXPECT_EQ(empty->Price, 0.0f);
    // A missing text is kept apart from an empty one, so a caller has to test for it before use.
    EXPECT_EQ(empty->PriceString, std::nullopt);

    const auto chance = Await(service.GetEggChancePrice("e1"));
    ASSERT_TRUE(chance);
    EXPECT_EQ(chance->MaxSteps, 4);
    EXPECT_FLOAT_EQ(chance->Price, 2.0f);

    const auto state = Await(service.GetTransactionHash("t1"));
    ASSERT_TRUE(state);
    using namespace std::chrono;
    EXPECT_EQ(state->Amount, 7);
    // The trailing Z means UTC, which is what sys_days counts in: midnight of that day plus ten
    // hours and one minute. Comparing whole time points would reveal a shift into local time.
    EXPECT_EQ(state->SubmittedAt, sys_days{year{2024} / 1 / 5} + 10h + 1min);
    EXPECT_EQ(state->CreatedAt, sys_days{year{2024} / 1 / 5} + 10h);
    // The key is there with null as its value, which reads as "not approved" without failing the
    // record.
    EXPECT_EQ(state->ApprovedAt, std::nullopt);
    const auto misspelt = Await(service.GetTransactionHash("t2"));
    ASSERT_TRUE(misspelt);
    // The record came back although the time did not: a key under another name is passed over
    // without an error.
    EXPECT_EQ(misspelt->SubmittedAt, std::nullopt);
}

TEST_F(TransactionServiceTest, AnInvestmentsMultiplierReadsAsText) {
    // The sequence answers the two calls below in order. The first reply has the multiplier as the
    // text "3", the second as the number 4.
    _server.ScriptSequence(
        "POST", "/transactions/investment/",
        {Reply(201, R"({"uid":"i1","message":"sign me","tx_type":"shop_item","multiplier":"3"})"),
         Reply(201, R"({"uid":"i2","multiplier":4})")});
    const Tx service = Transactions();
    const auto first = Await(service.CreateShopItemInvestment("0xw", "shop_item", 3, "s1"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Uid, "i1");
    EXPECT_EQ(first->Message, "sign me");
    EXPECT_EQ(first->Multiplier, "3");
    const auto second = Await(service.CreateShopItemInvestment("0xw", "shop_item", 4, "s1"));
    ASSERT_TRUE(second);
    // The number 4 has become the text "4", so a caller can treat both forms alike.
    EXPECT_EQ(second->Multiplier, "4");
}

// The throw comes after the reply was read, yet the operation then gives null, though the callback
// had already been handed a record. A caller must not conclude from null that onSuccess did not
// run.
TEST_F(TransactionServiceTest, AFaultingOnSuccessIsReportedAfterItRanAndYieldsNothing) {
    _server.Script("GET", "/transactions/price/incubator-slot/", Reply(200, R"({"price":9})"));
    int ran = 0;
    std::vector<std::string> errors;
    const auto price = Await(Transactions().GetIncubatorSlotPrice(
        [&](const std::shared_ptr<PriceResponse>&) {
            // Counted before the throw, so that the count shows the call happened, and happened
            // once.
            ++ran;
            throw std::runtime_error("popup gone");
        },
        [&](const std::string& e) { errors.push_back(e); }));
    EXPECT_EQ(price, nullptr);
    EXPECT_EQ(ran, 1);
    ExpectTexts({"[TransactionService] FetchDataAsync: An unexpected error occurred: popup gone"}, errors);
}

// One bad reply leads to two reports. The null body is reported first, and that call of onError
// throws; the service reports this as an unexpected error, and the second call throws again.
// Nothing reports the second throw, so it becomes the fault of the task.
TEST_F(TransactionServiceTest, AFaultingOnErrorFaultsOnlyAfterTheLastReport) {
    _server.Script("GET", "/transactions/price/season-pass/", Reply(200, "null"));
    std::vector<std::string> errors;
    const auto task = Transactions().GetSeasonPassPrice(nullptr, [&](const std::string& e) {
        // Recorded before the throw, or neither report would be seen below.
        errors.push_back(e);
        throw std::runtime_error("no screen");
    });
    // The engine is run until the task is done, because the fault is to be taken from the task
    // itself: Result() throws it again, and the next line expects that.
    EXPECT_TRUE(engine().RunUntil([&] { return task.IsDone(); }));
    EXPECT_THROW(task.Result(), std::runtime_error);
    // The order matters: the cause first, then the fault of the callback that received it.
    ExpectTexts({"[TransactionService] FetchDataAsync: Deserialized object is null",
                 "[TransactionService] FetchDataAsync: An unexpected error occurred: no screen"},
                errors);
}

}  // namespace
}  // namespace vxc::testing
