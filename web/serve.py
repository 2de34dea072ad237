#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 (`make web-serve`; web/test.mjs uses it too).

Python's own file server, plus: a file with a gzipped copy beside it (NAME.gz) is sent
compressed to a browser that accepts gzip, and .wasm goes out as application/wasm (browsers
compile it while it arrives only with that type). Usage: serve.py FOLDER [PORT] (0 = any free
port; the first line printed is the address)."""
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript', '.data': 'application/octet-stream'}

    def send_head(self):
        path = self.translate_path(self.path)
        accepts_gzip = 'gzip' in self.headers.get('Accept-Encoding', '')
        if accepts_gzip and os.path.isfile(path) and os.path.isfile(path + '.gz'):
            with open(path + '.gz', 'rb') as probe:
                size = os.fstat(probe.fileno()).st_size
            self.send_response(200)
            self.send_header('Content-Type', self.guess_type(path))
            self.send_header('Content-Encoding', 'gzip')
            self.send_header('Content-Length', str(size))
            self.send_header('Cache-Control', 'no-cache')
            self.end_headers()
            return open(path + '.gz', 'rb')
        return super().send_head()

    def log_message(self, format, *args):  # quiet: the tests read the console, not the server
        pass


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else '.'
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8029
    handler = functools.partial(Handler, directory=folder)
    with http.server.ThreadingHTTPServer(('127.0.0.1', port), handler) as server:
        print(f'http://127.0.0.1:{server.server_address[1]}/', flush=True)
        server.serve_forever()


if __name__ == '__main__':
    main()
