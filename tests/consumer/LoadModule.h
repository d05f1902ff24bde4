// tests/consumer/LoadModule.h
// Loading a module at run time; one body per platform.
#ifndef CONSUMER_LOAD_MODULE_H
#define CONSUMER_LOAD_MODULE_H

class ConsumerModule {
 public:
  bool Load(const char* path);
  void* Find(const char* name);
  void Unload();

 private:
  void* Handle = nullptr;
};

#endif
