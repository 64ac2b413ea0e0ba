#include "app/FeedReaderServices.h"

ServerFeedReaderService::ServerFeedReaderService(Feed feed, ZRServerReader& reader, HitTextReceiver* receiver,
                                                 const std::atomic<bool>& terminate)
    : feed_(feed),
      reader_(reader),
      runner_(reader,
              feed == Feed::Mobile ? &GetVehiclesFromMobileZRServerReader : &GetVehiclesFromAS24ZRServerReader,
              receiver, terminate) {}

void ServerFeedReaderService::Init(const ServerReaderSetup& setup) {
  if (feed_ == Feed::Mobile) {
    InitMobileZRServerReader(reader_);
  } else {
    InitAS24ZRServerReader(reader_);
  }
  if (!setup.interfacePath.empty()) reader_.interfacePath = setup.interfacePath;
  if (!setup.tag.empty()) reader_.tag = setup.tag;
}
